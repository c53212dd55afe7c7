// The offscreen frame of a busy first level in the portrait window (540x960) with software GL: the level
// after WARM_UP of autoplay (most slots bought, children in every room, parents in line), then
// each iteration steps one game frame with the autopilot playing, gathers the picture, draws it (shadow
// map, scene, particles, edge filter, screen UI) and waits for the GL driver to finish it, as the window
// does every frame offscreen. Run it as the target runs: `SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
// taskset -c 13,14 ./render_bench` (60 fps is 16.7 ms a frame). Every row measures the same FRAMES
// frames of the same play. Counters: draw calls, triangles (every pass) and shapes a frame, cpu_ms (all
// threads' CPU a frame), still_shadow_redraws (frames that drew the still shapes' shadows afresh). Rows:
// /0 the frame as the game draws it, /1 without the edge filter, /2 without shadows (what each costs, as
// a ratio within one run).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <memory>

#include "Overlay.h"
#include "ParticleRenderer.h"
#include "Renderer.h"
#include "SafeArea.h"
#include "SceneAdapter.h"
#include "ScreenUi.h"
#include "Window.h"
#include "autopilot/Autopilot.h"
#include "engine/Engine.h"
#include "engine/InputSystem.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "support/TempDir.h"

namespace {

// Frames measured in a row: always the same frames of the same play (the game is deterministic with its
// seed), so that rows and runs compare the same pictures.
constexpr int FRAMES = 300;
// Game frames of autoplay before them: 11 game minutes, where the view of this play (seed 3) is the
// busiest of the odd minutes from 7 to 17, the most shapes and triangles drawn (where the player works
// alone the frame costs half as much; the game's tuning moves where that is: look again after it changes).
constexpr int WARM_UP = 11 * 60 * 60;

// Seconds of CPU the whole process (the game's thread and the GL driver's) has used.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_OffscreenFrameBusyLevel1(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    o.assetRoot = KG_ASSET_DIR;
    o.seed = 3;
    engine::Engine e(o);
    engine::InputSystem::Reset();
    e.Prefs().SetInt("ShowGameTutorial", 1);
    if (!e.Scenes().LoadStartScene().Succeeded()) {
        state.SkipWithError("the start scene did not load");
        return;
    }
    for (int i = 0; i < 20 && e.Scenes().ActiveSceneName() != "Level1"; ++i) e.StepFrame();
    Autopilot::Autopilot autopilot;
    for (int i = 0; i < WARM_UP && e.Scenes().ActiveSceneName() == "Level1"; ++i) {
        autopilot.Update(e);
        e.StepFrame();
    }

    frontend::WindowConfig config;
    config.width = 540;
    config.height = 960;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    std::unique_ptr<frontend::Window> window = frontend::Window::Create(config, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    {
        frontend::Renderer renderer;
        if (!renderer.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // 0: the frame as the game draws it; 1: without the edge filter; 2: without shadows.
        if (state.range(0) == 1) renderer.SetAntiAliasing(frontend::AntiAliasing::None);
        if (state.range(0) == 2) renderer.SetShadows(false);
        frontend::ParticleRenderer particles;
        if (!particles.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        frontend::SceneAdapter adapter(e);
        frontend::ScreenUi ui;
        frontend::FrameDrawList list;
        const glm::ivec2 size = window->Size();
        double calls = 0, items = 0, triangles = 0;
        auto frame = [&] {
            window->PollEvents(nullptr);
            adapter.BeforeStep(size);
            autopilot.Update(e);
            e.StepFrame();
            list = frontend::FrameDrawList{};
            adapter.Gather(size, list);
            frontend::KeepOnScreen(list, size);
            frontend::GatherParticles(e, list);
            ui.SetElements(list.ui);
            window->BeginFrame();
            renderer.Draw(list, window->DrawableSize());
            particles.Draw(list, window->DrawableSize());
            frontend::DrawOverlay(list, size, window->GetFonts(), ui);
            window->EndFrame();
            window->Swap();  // offscreen: waits for the frame
        };
        // A second of frames first, untimed: the GL driver compiles its shaders' variants as it meets
        // them, once a run (the window pays it in its first frames).
        for (int i = 0; i < 60; ++i) frame();
        const int redrawsBefore = renderer.StillShadowRedraws();
        const double cpuStart = ProcessCpuSeconds();
        for (auto _ : state) {
            frame();
            calls += renderer.LastDrawCalls() + particles.LastDrawCalls();
            items += double(list.items.size());
            triangles += double(renderer.LastTriangles());
        }
        // All threads' CPU a frame: on a machine shared with other work the wall time stretches, this
        // does not; two free cores give at least 1000 / (cpu_ms / 2) frames a second.
        state.counters["cpu_ms"] =
            benchmark::Counter(1e3 * (ProcessCpuSeconds() - cpuStart), benchmark::Counter::kAvgIterations);
        state.counters["draw_calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
        state.counters["still_shadow_redraws"] = double(renderer.StillShadowRedraws() - redrawsBefore);
        state.counters["triangles"] = benchmark::Counter(triangles, benchmark::Counter::kAvgIterations);
        state.counters["shapes"] = benchmark::Counter(items, benchmark::Counter::kAvgIterations);
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    window.reset();
    engine::InputSystem::Reset();
}
BENCHMARK(BM_OffscreenFrameBusyLevel1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(FRAMES)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
