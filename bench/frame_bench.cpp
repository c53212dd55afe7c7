// One steady frame of the first level as the game plays it: started through the start scene and the
// router, with the player walking under the gamepad's stick (a new direction every two seconds, into
// walls and along them), the camera following and the level's canvases laid out. Loading is not
// measured (level_start_bench does that): 30 s of play come first, so pools and lists are warm.
//
// Counters: allocs_per_frame and bytes_per_frame over the measured frames (a counting allocator; the
// goal is 0), and game_s_per_wall_s, the headless speed-up of this level.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/InputSystem.h"
#include "support/CountingAllocator.h"
#include "support/RunningGame.h"

namespace {

constexpr int TURN_FRAMES = 120;

// The stick turns by a little more than a quarter every two seconds.
void Steer(long long frame) {
    if (frame % TURN_FRAMES != 0) return;
    const float a = static_cast<float>(frame / TURN_FRAMES) * 1.9f;
    engine::InputSystem::QueueLeftStick({std::cos(a), std::sin(a)});
}

void BM_Level1Frame(benchmark::State& state) {
    bench::RunningGame game(KG_ASSET_DIR);
    game.StartAt("Level1");
    long long frame = 0;
    for (; frame < 30 * 60; ++frame) {
        Steer(frame);
        game.E().StepFrame();
    }
    const long long allocs0 = bench::Allocations(), bytes0 = bench::AllocatedBytes();
    long long measured = 0;
    bench::TraceAllocations(true);
    for (auto _ : state) {
        Steer(frame++);
        game.E().StepFrame();
        ++measured;
    }
    bench::TraceAllocations(false);
    bench::PrintAllocationTraces();
    const double n = static_cast<double>(measured);
    const double allocs = static_cast<double>(bench::Allocations() - allocs0);
    const double bytes = static_cast<double>(bench::AllocatedBytes() - bytes0);
    state.counters["allocs_per_frame"] = allocs / n;
    state.counters["bytes_per_frame"] = bytes / n;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(n / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
