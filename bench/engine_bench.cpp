// Engine overhead: a frame over many idle components, many suspended delays resuming, per-object events.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Task.h"

using namespace engine;

namespace {

EngineOptions BenchOptions() {
    EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() / "kg-bench-prefs.sqlite";
    return o;
}

// Has no OnFrame override, so it shows what a component costs a frame when it does nothing.
struct Idle : Component {};
struct Ticking : Component {
    int n = 0;
    void OnFrame() override { ++n; }
};

// Only the component type differs between the two runs, so the gap between their times is the cost
// of the OnFrame calls.
template <class C>
void FrameOverComponents(benchmark::State& state) {
    Engine e(BenchOptions());
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("o").AddComponent<C>();
    // One untimed frame takes the first-frame work on the new components out of the measurement.
    e.StepFrame();
    for (auto _ : state) e.StepFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameIdleComponents(benchmark::State& s) {
    FrameOverComponents<Idle>(s);
}
void BM_FrameTickingComponents(benchmark::State& s) {
    FrameOverComponents<Ticking>(s);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(10000);
BENCHMARK(BM_FrameTickingComponents)->Arg(10000);

// 10,000 tasks suspended on a one-frame delay resume in one frame; measured per frame.
void BM_DelaysResuming(benchmark::State& state) {
    Engine e(BenchOptions());
    const int n = static_cast<int>(state.range(0));
    int resumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The lambda captures nothing and takes the counter as a parameter, because parameters are
        // copied into the coroutine frame. A capture would live in the temporary lambda, which is
        // gone by the time the delay resumes.
        for (int i = 0; i < n; ++i)
            [](int* r) -> Task<> {
                co_await Delay(1);
                ++*r;
            }(&resumed)
                              .Forget();
        state.ResumeTiming();
        e.StepFrame();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DelaysResuming)->Arg(10000);

struct Sink {
    int n = 0;
    void OnValueHandler(int v) { n += v; }
};
void BM_EventRaise(benchmark::State& state) {
    Event<int> ev;
    // Sized in full before subscribing: the event is given element addresses, and growing the
    // vector later would invalidate them.
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks) ev.Subscribe(&s, &Sink::OnValueHandler);
    for (auto _ : state) ev.Raise(1);
    // Counts handler calls, not raises: 1,000 raises to 8 sinks make 8,000 items, so both sizes
    // compare per call.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(8)->Arg(100);

}  // namespace
