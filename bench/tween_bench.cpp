// Cost of the tween phase: N running move tweens advanced once per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace {

engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() / "tween_bench.db";
    return o;
}

// Tweens on root objects, or on children of a rotated parent (world targets go through the parent).
void AdvanceMoveTweens(benchmark::State& state, bool underParent) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e(Options());
    engine::Transform& parent = e.CreateObject("parent").GetTransform();
    parent.SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    for (int i = 0; i < count; ++i) {
        engine::Transform& t =
            e.CreateObject("item" + std::to_string(i), underParent ? &parent : nullptr).GetTransform();
        // Long enough never to end while measured.
        engine::tween::Move(t, {static_cast<float>(i), 1.0f, -2.0f}, 1e9f).SetEase(engine::Ease::InOutSine);
    }
    e.StepFrame();  // the tweens start advancing from the frame after they were made
    for (auto _ : state) e.Tweens().Update(1.0f / 60.0f);
    state.counters["tweens"] = static_cast<double>(e.Tweens().RunningCount());
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(Options().prefsFile);
}

void BM_MoveTweensRoot(benchmark::State& state) {
    AdvanceMoveTweens(state, false);
}
void BM_MoveTweensUnderParent(benchmark::State& state) {
    AdvanceMoveTweens(state, true);
}

BENCHMARK(BM_MoveTweensRoot)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTweensUnderParent)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
