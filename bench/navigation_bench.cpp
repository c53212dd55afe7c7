// The engine's navigation layer (our crowd's update with its arrival and stuck bookkeeping, transform
// write-back and turning for every NavMeshAgent component) next to dtCrowd::update alone for the same
// agents with the same parameters (arrivals by hand, support/DetourAlone.h), on the same scene: the
// ratio is the layer's overhead on top of Detour.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Navigation.h"
#include "engine/Random.h"
#include "support/DetourAlone.h"

using namespace engine;

namespace {

struct Scene {
    Engine engine;
    std::vector<NavMeshAgent*> agents;

    explicit Scene(int count) : engine(Options()) {
        auto& floor = engine.CreateObject("floor");
        floor.AddComponent<NavMeshFloor>().size = {40.0f, 0.2f, 50.0f};
        for (int i = 0; i < 6; ++i) {  // interior walls with 4 m doors
            auto& w = engine.CreateObject("wall");
            w.GetTransform().SetPosition({i % 2 ? 11.0f : -11.0f, 0.0f, -10.0f + 10.0f * (i / 2)});
            w.AddComponent<NavMeshObstacle>().size = {18.0f, 2.0f, 0.4f};
        }
        NavMeshBuildSettings s;
        s.maxCrowdAgents = count + 8;
        NavigationSystem::Get().Build(s);
        Random& r = engine.GetRandom();
        for (int i = 0; i < count; ++i) {
            auto& go = engine.CreateObject("agent");
            go.GetTransform().SetPosition({r.Range(-18.0f, 18.0f), 0.0f, r.Range(-23.0f, 23.0f)});
            agents.push_back(&go.AddComponent<NavMeshAgent>());
        }
        for (int i = 0; i < 120; ++i) Retarget(), NavigationSystem::Get().OnAfterFrameHooks(1.0f / 60.0f);
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.prefsFile = std::filesystem::temp_directory_path() / "kg-navbench-prefs.sqlite";
        return o;
    }
    void Retarget() {
        Random& r = engine.GetRandom();
        for (NavMeshAgent* a : agents)
            if (!a->HasDestination() || a->Arrived())
                a->SetDestination({r.Range(-18.0f, 18.0f), 0.0f, r.Range(-23.0f, 23.0f)});
    }
};

void BM_NavigationLayer(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Retarget();
        NavigationSystem::Get().OnAfterFrameHooks(1.0f / 60.0f);
    }
}

void BM_DetourCrowdUpdateAlone(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    Random& r = scene.engine.GetRandom();
    bench::DetourAlone alone(
        *NavigationSystem::Get().Crowd()->Detour(), *NavigationSystem::Get().Mesh(),
        [&] { return glm::vec3(r.Range(-18.0f, 18.0f), 0.0f, r.Range(-23.0f, 23.0f)); }, 0.0f);
    for (auto _ : state) alone.Step(1.0f / 60.0f);
}

BENCHMARK(BM_NavigationLayer)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourCrowdUpdateAlone)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
