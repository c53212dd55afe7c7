// Children in their states on the first level's navigation (its floor and walls): a whole engine frame
// with N children (N = 100, 500) next to Detour's dtCrowd::update alone for the same crowd agents, so
// what the children add on top of the crowd reads as a ratio from one run.
//
// The children come from the real templates and are driven as the game drives them: a tenth of them
// stand waiting with their bubble timers, three tenths follow walking leaders (one leader per five
// followers), three tenths walk from point to point (walk, arrive, wait, walk on), and three tenths make
// the whole round: picked up, queued (tweens), sent to a slot, performing there each frame until the task
// is full, sent away, and at EXIT handed back to their factory and handed out again.
//
// The crowd-only baseline takes the crowd as the whole-frame scene left it after the same warm-up and
// re-targets arrived agents by hand, so the same agents keep walking.
//
// Measured on the shared build server (release, load ~22, median of 5): 100 children 0.48 ms a frame
// against 0.29 ms for dtCrowd::update alone (93-95 agents in the crowd); 500 children 3.4 ms against
// 2.6 ms (473 agents). Most of the difference is the followers' walk: a following child hands its
// agent a new follow point every frame, and every new target is a fresh path request for the crowd.
// With the followers made walkers the frame takes 0.33 ms (100) and 2.9 ms (500) against 0.29 and
// 2.4 ms for the crowd alone.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/children/ChildController.h"
#include "characters/children/ChildrenStats.h"
#include "characters/children/fsm/ChildCompletedVisitState.h"
#include "characters/children/fsm/ChildVisitRoomState.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"
#include "engine/Navigation.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/IFactoryStorage.h"
#include "settings/IChildrenInteractableSlot.h"
#include "settings/ILeader.h"

namespace {

using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::GameSettings::CharacterSettings;
using Services::Data::GameSettings::ChildValueTask;
using Services::Data::GameSettings::MovingSettings;

constexpr int WARM_UP_FRAMES = 300;
constexpr float DT = 1.0f / 60.0f;
constexpr float STOPPING = 0.3f;  // metres: the baseline's arrival distance

engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() / "kg-childrenbench-prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    return o;
}

// Level1's floor and walls and its navigation settings, with room in the crowd for `agents`.
nlohmann::json LevelGround(int agents) {
    std::ifstream in(std::string(KG_ASSET_DIR) + "/scenes/Level1.json");
    const nlohmann::json level = nlohmann::json::parse(in);
    nlohmann::json scene = {{"settings", level.at("settings")}, {"objects", nlohmann::json::array()}};
    scene["settings"]["navigation"]["maxCrowdAgents"] = agents;
    for (const auto& o : level.at("objects"))
        if (o.value("name", "") == "Environment") scene["objects"].push_back(o);
    return scene;
}

glm::vec3 RandomPoint(const engine::NavMesh& mesh, std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-19.5f, 19.5f), z(-29.5f, 29.5f);
    for (;;)
        if (auto p = mesh.FindNearest({x(rng), 0, z(rng)})) return p->position;
}

class BenchLeader : public engine::Component, public Gameplay::Characters::ILeader {
  public:
    engine::Transform& LeaderTransform() const override { return GetTransform(); }
    glm::vec3 GetFollowPosition(IChild&) override {
        return GetTransform().Position() - GetTransform().Forward() * 1.5f;
    }
};

class BenchSlot : public engine::Component, public LevelEnvironment::Room::IChildrenInteractableSlot {
  public:
    glm::vec3 GetInteractionPosition(IChild&) override { return GetTransform().Position(); }
    void StartProcess(IChild& child) override { seated.push_back(&child); }
    std::vector<IChild*> seated;
};

// Drives the children as the lobby, the player, the rooms and the slots would, once per frame.
class Director : public engine::Component, public Services::Pooling::IFactoryStorage<ChildController> {
  public:
    enum class Role { Waiter, Follower, Walker, Rounder };
    struct Kid {
        ChildController* child;
        Role role;
        BenchSlot* slot = nullptr;
    };

    void ReturnToStorage(ChildController* child) override {
        child->GetGameObject().SetActive(false);
        ++trips;
    }

    void InitChild(ChildController& c) { c.Init(settings, *this, tasks); }

    void OnFrame() override {
        for (engine::NavMeshAgent* leader : leaders)
            if (leader->Arrived() || !leader->HasDestination())
                leader->SetDestination(RandomPoint(*mesh, rng));
        for (BenchSlot* slot : slots) {
            for (size_t i = 0; i < slot->seated.size(); ++i) {
                IChild* child = slot->seated[i];
                if (child->Status() != ChildStatus::KEEP_BUSY || child->IsAllVisitCompleted()) continue;
                child->TaskPerform(child->CurrentNeedVisitRoom(), *slot, 2.0f * DT);
            }
        }
        for (Kid& k : kids) Drive(k);
    }

    void Drive(Kid& k) {
        ChildController& c = *k.child;
        switch (k.role) {
            case Role::Waiter:
            case Role::Follower:
                return;
            case Role::Walker:
                if (c.Status() == ChildStatus::WAIT) c.SetDestination(RandomPoint(*mesh, rng));
                return;
            case Role::Rounder:
                break;
        }
        if (c.Status() == ChildStatus::WAIT) {
            if (c.CurrentNeedVisitRoom() == VisitRoomType::EXIT) {  // home, and out again
                c.ReturnToStorage();
                c.GetGameObject().SetActive(true);
                InitChild(c);
                c.SetDestination(RandomPoint(*mesh, rng));
                return;
            }
            c.TakingInHands();
            c.JoinToQueue(c.GetTransform().Position() + glm::vec3(0.5f, 0, 0), {0, 0, 1});
        } else if (c.Status() == ChildStatus::IN_QUEUE) {
            k.slot = slots[std::uniform_int_distribution<size_t>(0, slots.size() - 1)(rng)];
            c.VisitRoom(*k.slot);
        } else if (k.slot && c.IsInState<Gameplay::Characters::FSM::Children::ChildCompletedVisitState>()) {
            std::erase(k.slot->seated, static_cast<IChild*>(&c));
            k.slot = nullptr;
            c.SetDestination(RandomPoint(*mesh, rng));
        }
    }

    CharacterSettings::Children settings{5.0f, std::make_shared<const MovingSettings>(3.0f, 360.0f)};
    std::vector<ChildValueTask> tasks{{VisitRoomType::BATHROOM, 1},
                                      {VisitRoomType::PLAYGROUND, 1},
                                      {VisitRoomType::DINING_ROOM, 1},
                                      {VisitRoomType::BEDROOM, 1},
                                      {VisitRoomType::EXIT, 1}};
    std::vector<Kid> kids;
    std::vector<engine::NavMeshAgent*> leaders;
    std::vector<BenchSlot*> slots;
    engine::NavMesh* mesh = nullptr;
    std::mt19937 rng{12345};
    long trips = 0;  // rounds finished (children handed back and out again)
};

struct ChildrenScene {
    engine::Engine engine{Options()};
    Director* director = nullptr;

    explicit ChildrenScene(int n) {
        const int leaderCount = std::max(n * 3 / 10 / 5, 1);
        engine.Scenes().LoadSceneFromJson("Bench", LevelGround(n + leaderCount + 8));
        engine.StepFrame();
        engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
        if (!mesh) std::abort();
        director = &engine.CreateObject("Director").AddComponent<Director>();
        director->mesh = mesh;
        std::mt19937& rng = director->rng;

        for (int i = 0; i < leaderCount; ++i) {
            auto& o = engine.CreateObject("Leader");
            o.GetTransform().SetPosition(RandomPoint(*mesh, rng));
            auto& agent = o.AddComponent<engine::NavMeshAgent>();
            agent.speed = 2.5f;
            o.AddComponent<BenchLeader>();
            director->leaders.push_back(&agent);
        }
        for (int i = 0; i < 12; ++i) {
            auto& o = engine.CreateObject("Slot");
            o.GetTransform().SetPosition(RandomPoint(*mesh, rng));
            director->slots.push_back(&o.AddComponent<BenchSlot>());
        }
        const engine::ObjectTemplate templates[] = {engine.Scenes().LoadTemplate("ChildBoy").Value(),
                                                    engine.Scenes().LoadTemplate("ChildGirl").Value()};
        for (int i = 0; i < n; ++i) {
            engine::GameObject* o =
                engine::Instantiate(templates[i % 2], RandomPoint(*mesh, rng), glm::quat(1, 0, 0, 0));
            auto* child = o->GetComponent<ChildController>();
            director->InitChild(*child);
            const int tenth = i % 10;
            const Director::Role role = tenth == 0   ? Director::Role::Waiter
                                        : tenth <= 3 ? Director::Role::Follower
                                        : tenth <= 6 ? Director::Role::Walker
                                                     : Director::Role::Rounder;
            director->kids.push_back({child, role});
            if (role == Director::Role::Follower)
                child->FollowLeader(*director->leaders[static_cast<size_t>(i) % director->leaders.size()]
                                         ->GetComponent<BenchLeader>());
        }
        for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.StepFrame();
    }
};

void Report(benchmark::State& state, ChildrenScene& s) {
    int walking = 0, waiting = 0, queued = 0, visiting = 0, tasksDone = 0;
    for (const auto& k : s.director->kids) {
        if (k.child->IsInState<Gameplay::Characters::FSM::Children::ChildVisitRoomState>()) ++visiting;
        tasksDone += k.child->Stats()->TaskIndex();
        if (k.child->GetComponent<engine::NavMeshAgent>()->Enabled()) ++walking;
        if (k.child->Status() == ChildStatus::WAIT) ++waiting;
        if (k.child->Status() == ChildStatus::IN_QUEUE) ++queued;
    }
    state.counters["crowd_agents"] = engine::NavigationSystem::Get().Crowd()->AgentCount();
    state.counters["children_walking"] = walking;
    state.counters["children_waiting"] = waiting;
    state.counters["children_in_queue"] = queued;
    state.counters["children_visiting"] = visiting;
    state.counters["tasks_done"] = tasksDone;
}

// The whole frame: input, physics, navigation (the crowd update), the children's tasks and tweens, the
// director standing in for the rest of the game.
void BM_ChildrenFrame(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    ChildrenScene s(static_cast<int>(state.range(0)));
    const long tripsBefore = s.director->trips;
    for (auto _ : state) s.engine.StepFrame();
    Report(state, s);
    state.counters["rounds/s"] =
        static_cast<double>(s.director->trips - tripsBefore) / (static_cast<double>(state.iterations()) * DT);
}
BENCHMARK(BM_ChildrenFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

// dtCrowd::update alone on the crowd the same scene holds after the same warm-up.
void BM_ChildrenCrowdUpdateOnly(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    ChildrenScene s(static_cast<int>(state.range(0)));
    engine::NavMesh& mesh = *s.director->mesh;
    dtCrowd* crowd = engine::NavigationSystem::Get().Crowd()->Detour();
    std::mt19937 rng(777);
    std::vector<int> active;
    std::vector<glm::vec3> targets(static_cast<size_t>(crowd->getAgentCount()));
    auto retarget = [&](int i) {
        const glm::vec3 p = RandomPoint(mesh, rng);
        const auto nearest = mesh.FindNearest(p);
        crowd->requestMoveTarget(i, nearest->polygon, &nearest->position.x);
        targets[static_cast<size_t>(i)] = nearest->position;
    };
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        if (!crowd->getAgent(i)->active) continue;
        active.push_back(i);
        retarget(i);
    }
    for (auto _ : state) {
        crowd->update(DT, nullptr);
        for (int i : active) {
            const float* pos = crowd->getAgent(i)->npos;
            const glm::vec3& t = targets[static_cast<size_t>(i)];
            if (std::hypot(pos[0] - t.x, pos[2] - t.z) <= STOPPING) retarget(i);
        }
    }
    state.counters["crowd_agents"] = static_cast<double>(active.size());
}
BENCHMARK(BM_ChildrenCrowdUpdateOnly)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
