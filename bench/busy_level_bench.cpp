// A busy first level: Level1 as the game starts it (start scene, router, level), with 100, 500 and 1,000
// characters walking, next to Detour's dtCrowd::update alone for the same agents with the same
// parameters. The level plays from a copy of the assets whose Level1 crowd holds the characters (its
// file allows 128 agents); every other file is the game's own.
//
// The characters are made from the game's character templates, ChildBoy, ChildGirl, ParentMother and
// ParentFather in turn. Until the children's and parents' controllers join those templates, a stand-in
// walks them: each gets a movement engine (the NavMeshMoveEngine the controllers drive) and, when the
// template has no collider, a solid capsule and a trigger sphere on a kinematic body with a component
// that hears the trigger's reports, so that the physics step carries one body, one solid and one
// listened-to trigger per character; every character walks to a random point of the level and, on
// arrival, to the next.
//
// BM_BusyLevelCrowdAlone/N: dtCrowd::update on the level's crowd, called directly, with the arrivals
// handled by hand as the engine's crowd handles them (support/DetourAlone.h). Runs before
// BM_BusyLevelFrame/N, which then reports frame_over_crowd: its own time per frame over that one (goal: at
// most 1.2). Counters of the frame: allocs_per_frame (goal 0), game_s_per_wall_s (headless speed-up of the
// level), agents, colliders and reports per physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "characters/movement/IMovable.h"
#include "characters/movement/NavMeshMoveEngine.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Navigation.h"
#include "engine/ObjectTemplate.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "support/CountingAllocator.h"
#include "support/DetourAlone.h"
#include "support/RunningGame.h"

namespace {

using Gameplay::Characters::Movement::IMovable;
using Gameplay::Characters::Movement::NavMeshMoveEngine;

constexpr const char* TEMPLATES[] = {"ChildBoy", "ChildGirl", "ParentMother", "ParentFather"};
constexpr int WARM_UP_FRAMES = 300;
constexpr float DT = 1.0f / 60.0f;
constexpr float STOPPING = 0.3f;  // metres, the characters' stopping distance
constexpr int POINTS = 4096;      // walkable points drawn once, picked in turn

// Hears its trigger's reports, as a character's controller would.
class CountOverlaps : public engine::Component {
  public:
    long long heard = 0;

  protected:
    void OnTriggerOverlap(engine::Collider&) override { ++heard; }
};

struct Character {
    engine::NavMeshAgent* agent;
    IMovable* movable;
};

// Sends every character that has arrived (or has nowhere to go) to its next point, each frame.
class Wander : public engine::Component {
  public:
    std::vector<Character> characters;
    std::vector<glm::vec3> points;
    size_t next = 0;
    long long arrivals = 0;

    const glm::vec3& NextPoint() { return points[next++ % points.size()]; }

  protected:
    void OnFrame() override {
        for (const Character& c : characters)
            if (!c.agent->HasDestination() || c.agent->Arrived()) {
                c.movable->MoveTo(NextPoint());
                ++arrivals;
            }
    }
};

struct BusyLevel {
    testing_support::TempDir assets;
    std::unique_ptr<bench::RunningGame> game;
    Wander* wander = nullptr;

    explicit BusyLevel(int count) {
        bench::CopyAssetsWithCrowdCapacity(KG_ASSET_DIR, assets.Path(), "Level1", count + 16);
        game = std::make_unique<bench::RunningGame>(assets.Path(), 7);
        game->StartAt("Level1");
        engine::Engine& e = game->E();
        engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
        if (!mesh) throw std::runtime_error("Level1 has no navigation mesh");

        wander = &e.CreateObject("BenchWander").AddComponent<Wander>();
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> x(-23.0f, 23.0f), z(-31.0f, 29.0f);
        while (wander->points.size() < POINTS)
            if (auto p = mesh->FindNearest({x(rng), 0.0f, z(rng)})) wander->points.push_back(p->position);

        std::vector<engine::ObjectTemplate> templates;
        for (const char* name : TEMPLATES) {
            auto t = e.Scenes().LoadTemplate(name);
            if (!t) throw std::runtime_error(t.Error().ToString());
            templates.push_back(t.Value());
        }
        for (int i = 0; i < count; ++i) {
            const glm::vec3 at = wander->NextPoint();
            engine::GameObject* o = engine::Instantiate(templates[static_cast<size_t>(i) % templates.size()],
                                                        at, glm::quat(1, 0, 0, 0));
            if (!o) throw std::runtime_error("a character template did not instantiate");
            auto* agent = o->GetComponent<engine::NavMeshAgent>();
            if (!agent) throw std::runtime_error("a character template has no NavMeshAgent");
            agent->Warp(at);
            agent->SetStoppingDistance(STOPPING);
            if (!o->GetComponentInChildren<engine::Collider>()) {
                o->AddComponent<engine::CapsuleCollider>(agent->radius, agent->height, engine::Axis::Y,
                                                         glm::vec3(0, agent->height / 2, 0));
                o->AddComponent<engine::SphereCollider>(1.0f, glm::vec3(0, 0.5f, 0)).SetTrigger(true);
                o->AddComponent<engine::Rigidbody>().SetKinematic(true);
                o->AddComponent<CountOverlaps>();
            }
            IMovable* movable = o->GetComponent<IMovable>();
            if (!movable) {
                auto& engine = o->AddComponent<NavMeshMoveEngine>();
                engine.Init(agent->speed, agent->angularSpeed);
                movable = &engine;
            }
            wander->characters.push_back({agent, movable});
        }
        for (int i = 0; i < WARM_UP_FRAMES; ++i) e.StepFrame();
    }
};

std::map<long long, double>& CrowdAloneSeconds() {
    static std::map<long long, double> seconds;  // per character count, per update
    return seconds;
}

void BM_BusyLevelCrowdAlone(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    bench::DetourAlone alone(
        *engine::NavigationSystem::Get().Crowd()->Detour(), *engine::NavigationSystem::Get().Mesh(),
        [&] { return level.wander->NextPoint(); }, STOPPING);
    auto step = [&] { alone.Step(DT); };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) step();
    alone.arrivals = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CrowdAloneSeconds()[state.range(0)] = seconds / static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(alone.Agents());
    state.counters["arrivals_per_frame"] =
        static_cast<double>(alone.arrivals) / static_cast<double>(state.iterations());
}

void BM_BusyLevelFrame(benchmark::State& state) {
    BusyLevel level(static_cast<int>(state.range(0)));
    engine::Engine& e = level.game->E();
    const engine::PhysicsWorld& physics = e.System<engine::PhysicsWorld>();
    level.wander->arrivals = 0;
    long long reports = 0, steps = 0;
    const long long allocs0 = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        e.StepFrame();
        reports += physics.LastStepStats().reports;
        ++steps;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double allocs = static_cast<double>(bench::Allocations() - allocs0);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = allocs / frames;
    state.counters["game_s_per_wall_s"] = frames * DT / seconds;
    state.counters["agents"] = engine::NavigationSystem::Get().Crowd()->AgentCount();
    state.counters["colliders"] = physics.LastStepStats().colliders;
    state.counters["reports_per_step"] = static_cast<double>(reports) / static_cast<double>(steps);
    state.counters["arrivals_per_frame"] = static_cast<double>(level.wander->arrivals) / frames;
    const auto alone = CrowdAloneSeconds().find(state.range(0));
    if (alone != CrowdAloneSeconds().end())
        state.counters["frame_over_crowd"] = seconds / frames / alone->second;
}

BENCHMARK(BM_BusyLevelCrowdAlone)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyLevelFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
