// Particles a frame: 5,000 (and 20,000, the cap) live particles moved by one frame of the simulation,
// and the same number emitted from an effect.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleEffect.h"
#include "engine/Particles.h"
#include "support/CountingAllocator.h"

namespace {

// Both benchmarks call this again at their end to get the same path, so the preferences file they
// remove is the one their engine was given.
engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() / "particles_bench.db";
    return o;
}

void BM_ParticlesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e(Options());
    auto& fx = e.CreateObject("fx").AddComponent<engine::ParticleEffect>();
    // Long lives: every particle stays alive through the measured frames.
    fx.Set(0, 0.0f, 0.0f, 1e6f, 4.0f, 3.0f, {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1)});
    auto& particles = e.System<engine::Particles>();
    particles.Emit(fx, {0, 5, 0}, count, 0);
    // Summed only around Simulate, so allocations made by Emit or by the benchmark loop stay out
    // of allocs_per_frame.
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        particles.Simulate(1.0f / 60.0f);
        allocations += bench::g_allocations.load() - before;
    }
    // Read after the last frame, so it shows how many particles really lived through the run,
    // while per_particle divides by the requested count.
    state.counters["particles"] = static_cast<double>(particles.Count());
    // The rate is count times iterations over elapsed time, and kInvert turns it into time per
    // particle: 5000 particles at 50 us a frame read as 10 ns.
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    std::filesystem::remove(Options().prefsFile);
}
BENCHMARK(BM_ParticlesFrame)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_ParticlesEmit(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e(Options());
    auto& fx = e.CreateObject("fx").AddComponent<engine::ParticleEffect>();
    fx.Set(0, 0.0f, 0.0f, 1.0f, 4.0f, 3.0f, {glm::vec4(1, 0, 0, 1)});
    auto& particles = e.System<engine::Particles>();
    for (auto _ : state) {
        particles.Emit(fx, {0, 5, 0}, count, 0);
        // Empties the pool so that each Emit starts from zero; without it, 5000 a pass would reach
        // the 20,000 cap after four passes. Its cost is part of the measured time.
        particles.Clear();
    }
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(Options().prefsFile);
}
BENCHMARK(BM_ParticlesEmit)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
