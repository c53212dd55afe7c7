// Navigation on a kindergarten-sized floor (40 x 50 m inside, an 8 m entrance, 4 m doors, furniture):
// mesh build time, and one crowd step of NavCrowd next to dtCrowd::update alone on the same mesh, the
// same agents with the same parameters and the same re-targeting, so the wrapper's overhead reads as a
// ratio from one run.
#include "engine/Log.h"
#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "support/DetourAlone.h"

namespace {

using engine::MakeNavBox;
using engine::NavAgentHandle;
using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavMesh;
using engine::NavMeshBuildSettings;
using engine::NavMeshSource;

constexpr float DT = 1.0f / 60.0f;
constexpr float STOPPING = 0.3f;
constexpr int WARM_UP_FRAMES = 300;

// An axis-aligned wall 0.3 m thick and 3 m high from (x0, z0) to (x1, z1).
engine::NavBox Wall(float x0, float z0, float x1, float z1) {
    const glm::vec3 c((x0 + x1) / 2, 1.5f, (z0 + z1) / 2);
    return MakeNavBox(c,
                      {std::max(std::abs(x1 - x0) / 2, 0.15f), 1.5f, std::max(std::abs(z1 - z0) / 2, 0.15f)});
}

// Lobby z in [-20, -10] with the entrance, a 4 m corridor north to the hall (z in [6, 14]), bathroom
// and playground south of the hall, bedroom and dining room north of it, each with a 4 m door; an
// apron outside the entrance down to z = -30 for the spawn points.
NavMeshSource KindergartenFloor() {
    NavMeshSource s;
    s.floors = {MakeNavBox({0, -0.05f, 5}, {20, 0.05f, 25}), MakeNavBox({0, -0.05f, -25}, {20, 0.05f, 5})};
    auto& o = s.obstacles;
    o = {Wall(-20, -20, -20, 30), Wall(20, -20, 20, 30), Wall(-20, 30, 20, 30),  // outer walls
         Wall(-20, -20, -4, -20), Wall(4, -20, 20, -20),                         // entrance 8 m
         Wall(-20, -10, -2, -10), Wall(2, -10, 20, -10),                         // lobby to corridor
         Wall(-2, -10, -2, 6),    Wall(2, -10, 2, 6),                            // corridor
         Wall(-20, 6, -12, 6),    Wall(-8, 6, -2, 6),    Wall(2, 6, 8, 6),      Wall(12, 6, 20, 6),
         Wall(-20, 14, -12, 14),  Wall(-8, 14, 8, 14),   Wall(12, 14, 20, 14),  Wall(0, 14, 0, 30)};
    for (int i = 0; i < 6; ++i) {
        o.push_back(MakeNavBox({-18.0f + 2.6f * i, 0.25f, 28}, {0.5f, 0.25f, 1}));     // beds
        o.push_back(MakeNavBox({-18.0f + 2.6f * i, 0.3f, -8}, {0.5f, 0.3f, 1}));       // baths
        o.push_back(MakeNavBox({4.0f + 5.0f * (i % 3), 0.4f, 20.0f + 5.0f * (i / 3)},  // dining tables
                               {0.8f, 0.4f, 0.8f}, 15));
    }
    for (int i = 0; i < 3; ++i) {
        o.push_back(MakeNavBox({5.0f + 5.0f * i, 1, -7}, {0.75f, 1, 1.5f}));    // slides
        o.push_back(MakeNavBox({5.0f + 5.0f * i, 0.3f, 0}, {1, 0.3f, 1}, 30));  // trampolines
    }
    o.push_back(MakeNavBox({-8, 0.5f, -15}, {2, 0.5f, 0.5f}));     // reception desk
    o.push_back(MakeNavBox({10, 0.5f, -15}, {0.5f, 0.5f, 0.5f}));  // cash box
    return s;
}

std::unique_ptr<NavMesh> BuildFloor(int agents) {
    NavMeshBuildSettings settings;
    settings.maxCrowdAgents = agents;
    auto result = NavMesh::Build(KindergartenFloor(), settings);
    if (!result) std::abort();
    return std::move(result.Value());
}

engine::NavPoint RandomPoint(const NavMesh& mesh, std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-19.5f, 19.5f), z(-29.5f, 29.5f);
    for (;;)
        if (auto p = mesh.FindNearest({x(rng), 0, z(rng)})) return *p;
}

// Argument: cell size in centimetres.
void BM_NavMeshBuild(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const NavMeshSource source = KindergartenFloor();
    NavMeshBuildSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    int polygons = 0;
    for (auto _ : state) {
        auto result = NavMesh::Build(source, settings);
        polygons = result.Value()->PolygonCount();
        benchmark::DoNotOptimize(result.Value().get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// Our crowd: Update() plus its arrival and stuck bookkeeping; arrived agents get a new random target.
// Arguments: agent count, avoidance level (NavAvoidance as a number).
void BM_NavCrowdUpdate(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    auto mesh = BuildFloor(n);
    NavCrowd crowd(*mesh);
    std::mt19937 rng(12345);
    NavAgentParams params;
    params.stoppingDistance = STOPPING;
    params.avoidance = static_cast<engine::NavAvoidance>(state.range(1));
    std::vector<NavAgentHandle> agents;
    for (int i = 0; i < n; ++i) {
        agents.push_back(crowd.AddAgent(RandomPoint(*mesh, rng).position, params));
        crowd.SetDestination(agents.back(), RandomPoint(*mesh, rng).position);
    }
    long arrivals = 0;
    auto step = [&] {
        crowd.Update(DT);
        for (const NavAgentHandle& h : agents)
            if (crowd.State(h)->arrived) {
                crowd.SetDestination(h, RandomPoint(*mesh, rng).position);
                ++arrivals;
            }
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) step();
    arrivals = 0;
    for (auto _ : state) step();
    int stuck = 0;
    for (const NavAgentHandle& h : agents) stuck += crowd.State(h)->stuckRetries > 0 ? 1 : 0;
    state.counters["arrivals/frame"] = static_cast<double>(arrivals) / state.iterations();
    state.counters["agents_retried"] = stuck;
}
constexpr int MEDIUM = static_cast<int>(engine::NavAvoidance::Medium);
constexpr int LOW = static_cast<int>(engine::NavAvoidance::Low);
BENCHMARK(BM_NavCrowdUpdate)
    ->Args({100, MEDIUM})
    ->Args({500, MEDIUM})
    ->Args({500, LOW})
    ->Unit(benchmark::kMillisecond);

// dtCrowd::update alone: the same crowd configuration (taken from a NavCrowd), the same agent
// parameters as NavCrowd gives them, arrivals handled by hand as NavCrowd handles them (a new target;
// separation and avoidance off for the final approach): support/DetourAlone.h.
// Arguments: agent count, avoidance level (NavAvoidance as a number, not None).
void BM_DetourCrowdUpdate(benchmark::State& state) {
    engine::log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    auto mesh = BuildFloor(n);
    NavCrowd owner(*mesh);
    dtCrowd* crowd = owner.Detour();
    std::mt19937 rng(12345);
    dtCrowdAgentParams p{};
    p.radius = 0.35f;
    p.height = 1.8f;
    p.maxAcceleration = 8;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(state.range(1) - 1);
    for (int i = 0; i < n; ++i) {
        const engine::NavPoint start = RandomPoint(*mesh, rng);
        crowd->addAgent(&start.position.x, &p);
    }
    bench::DetourAlone alone(
        *crowd, *mesh, [&] { return RandomPoint(*mesh, rng).position; }, STOPPING);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) alone.Step(DT);
    alone.arrivals = 0;
    for (auto _ : state) alone.Step(DT);
    state.counters["arrivals/frame"] = static_cast<double>(alone.arrivals) / state.iterations();
}
BENCHMARK(BM_DetourCrowdUpdate)
    ->Args({100, MEDIUM})
    ->Args({500, MEDIUM})
    ->Args({500, LOW})
    ->Unit(benchmark::kMillisecond);

}  // namespace
