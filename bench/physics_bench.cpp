// One physics step over a crowded floor: static boxes, spheres and capsules, and bodies with a trigger
// volume walking among them (30% of the colliders are triggers), each reporting what it overlaps.
// Every scene is measured with the grid and with the brute-force pass (every trigger against every
// collider) in the same run: the grid's gain is the ratio of the two times for the same scene.
// The floor grows with the collider count, so the density (and the reports per trigger) stays alike.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Random.h"

using namespace engine;

namespace {

EngineOptions BenchOptions() {
    EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() / "kg-physics-bench-prefs.sqlite";
    return o;
}

struct Counter : Component {
    long long* reports;
    explicit Counter(long long* r) : reports(r) {}
    void OnTriggerOverlap(Collider&) override { ++*reports; }
};

struct Walker {
    Rigidbody* body;
    glm::vec3 centre;
    float radius;  // of the circle it walks, units
    float phase;   // radians
};

void OverlapStep(benchmark::State& state, PhysicsWorld::Broadphase mode, bool dynamic) {
    Engine e(BenchOptions());
    Random& rnd = e.GetRandom();
    const int total = static_cast<int>(state.range(0));
    const int walkers = total * 3 / 10;
    const int statics = total - walkers * (dynamic ? 2 : 1);  // a dynamic walker also has a solid capsule
    const float half = std::sqrt(static_cast<float>(total)) * 1.25f;  // 1000 colliders: a 79 m square

    for (int i = 0; i < statics; ++i) {
        auto& o = e.CreateObject("static");
        o.GetTransform().SetPosition({rnd.Range(-half, half), 0.0f, rnd.Range(-half, half)});
        o.GetTransform().SetEulerAngles({0.0f, rnd.Range(0.0f, 360.0f), 0.0f});
        switch (i % 3) {
            case 0:
                o.AddComponent<BoxCollider>(glm::vec3(rnd.Range(0.5f, 3.0f), 2.0f, rnd.Range(0.5f, 3.0f)),
                                            glm::vec3(0, 1, 0));
                break;
            case 1:
                o.AddComponent<SphereCollider>(rnd.Range(0.3f, 1.0f), glm::vec3(0, 0.5f, 0));
                break;
            default:
                o.AddComponent<CapsuleCollider>(0.4f, 1.8f, Axis::Y, glm::vec3(0, 0.9f, 0));
                break;
        }
    }
    long long reports = 0;
    std::vector<Walker> walking;
    for (int i = 0; i < walkers; ++i) {
        auto& o = e.CreateObject("walker");
        const glm::vec3 c{rnd.Range(-half, half), 0.0f, rnd.Range(-half, half)};
        o.GetTransform().SetPosition(c);
        if (dynamic) o.AddComponent<CapsuleCollider>(0.5f, 2.0f, Axis::Y, glm::vec3(0, 1, 0));
        o.AddComponent<SphereCollider>(1.5f, glm::vec3(0, 1, 0)).SetTrigger(true);
        o.AddComponent<Counter>(&reports);
        auto& body = o.AddComponent<Rigidbody>();
        body.SetKinematic(!dynamic);
        body.SetFreezeRotation(true);
        walking.push_back({&body, c, rnd.Range(1.0f, 5.0f), rnd.Range(0.0f, 6.283f)});
    }

    PhysicsWorld& world = e.System<PhysicsWorld>();
    world.SetBroadphase(mode);
    float t = 0.0f;
    long long candidates = 0;
    for (auto _ : state) {
        t += Clock::FIXED_STEP;
        for (const Walker& w : walking) {
            const float a = w.phase + t * 1.5f;
            w.body->MovePosition(w.centre + w.radius * glm::vec3(std::cos(a), 0.0f, std::sin(a)));
        }
        world.OnPhysicsStep(Clock::FIXED_STEP);
        candidates += world.LastStepStats().candidates;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["colliders"] = world.LastStepStats().colliders;
    state.counters["triggers"] = walkers;
    state.counters["reports/step"] = static_cast<double>(reports) / steps;
    state.counters["candidates/step"] = static_cast<double>(candidates) / steps;
    state.SetItemsProcessed(state.iterations() * world.LastStepStats().colliders);
}

void BM_OverlapGrid(benchmark::State& s) {
    OverlapStep(s, PhysicsWorld::Broadphase::Grid, false);
}
void BM_OverlapBruteForce(benchmark::State& s) {
    OverlapStep(s, PhysicsWorld::Broadphase::BruteForce, false);
}
// The same scene with dynamic walkers: the ground-plane solver pushes them out of what they walk into.
void BM_SolverGrid(benchmark::State& s) {
    OverlapStep(s, PhysicsWorld::Broadphase::Grid, true);
}
void BM_SolverBruteForce(benchmark::State& s) {
    OverlapStep(s, PhysicsWorld::Broadphase::BruteForce, true);
}

BENCHMARK(BM_OverlapGrid)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapBruteForce)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolverGrid)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolverBruteForce)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
