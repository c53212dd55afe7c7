// The headless autopilot's speed: frames of the first level played by the autopilot with the play
// statistics sampled (as `kindergarten --headless --autoplay` runs them), against frames of the same
// level under a plain scripted stick, in one run. The autopilot looks at the level four times a second
// and steers every frame; its level brings families, served children and coins the scripted stick
// never does, so the ratio is the cost of a level in full play, not of the autopilot alone.
//
// Counters: game_s_per_wall_s (the speed-up over real time; the goal is at least 100) and
// allocs_per_frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "autopilot/Autopilot.h"
#include "engine/InputSystem.h"
#include "stats/PlayStatistics.h"
#include "support/CountingAllocator.h"
#include "support/RunningGame.h"

namespace {

constexpr int WARM_UP_FRAMES = 120 * 60;  // two game minutes: the first purchases, families under way

// Warms the level up with `step`, then measures one `step` an iteration and reports the counters.
template <class Step>
void MeasureFrames(benchmark::State& state, Step&& step, int warmUpFrames = WARM_UP_FRAMES) {
    for (int i = 0; i < warmUpFrames; ++i) step();
    const long long allocs0 = bench::Allocations();
    long long measured = 0;
    bench::TraceAllocations(true);
    for (auto _ : state) {
        step();
        ++measured;
    }
    bench::TraceAllocations(false);
    bench::PrintAllocationTraces();
    const double n = static_cast<double>(measured);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - allocs0) / n;
    state.counters["game_s_per_wall_s"] = benchmark::Counter(n / 60.0, benchmark::Counter::kIsRate);
}

void BM_AutoplayFrame(benchmark::State& state) {
    bench::RunningGame game(KG_ASSET_DIR, 3);
    game.StartAt("Level1");
    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    auto frame = [&] {
        autopilot.Update(game.E());
        game.E().StepFrame();
        stats.Sample(game.E());
    };
    MeasureFrames(state, frame, static_cast<int>(state.range(0)) * 60);
}
// A fixed window of 100 game seconds, so that both rows measure the same stretch of play in every run;
// the argument is the game seconds played first (two minutes: the level still filling its pools; twenty:
// the pools at the sizes this play needs).
BENCHMARK(BM_AutoplayFrame)
    ->Arg(WARM_UP_FRAMES / 60)
    ->Arg(1200)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);

// The stick turns by a little more than a quarter every two seconds, as in frame_bench.
void BM_ScriptedStickFrame(benchmark::State& state) {
    bench::RunningGame game(KG_ASSET_DIR, 3);
    game.StartAt("Level1");
    long long frame = 0;
    auto step = [&] {
        if (frame % 120 == 0) {
            const float a = static_cast<float>(frame / 120) * 1.9f;
            engine::InputSystem::QueueLeftStick({std::cos(a), std::sin(a)});
        }
        ++frame;
        game.E().StepFrame();
    };
    MeasureFrames(state, step);
}
BENCHMARK(BM_ScriptedStickFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
