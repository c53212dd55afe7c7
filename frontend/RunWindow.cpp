#include "GlApi.h"

#include "RunWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <thread>

#include "AudioDevice.h"
#include "FpsCounter.h"
#include "InputMapper.h"
#include "MainLoop.h"
#include "Overlay.h"
#include "ParticleRenderer.h"
#include "Renderer.h"
#include "SafeArea.h"
#include "SceneAdapter.h"
#include "ScreenUi.h"
#include "TickPacer.h"
#include "Window.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace frontend {

namespace {

// Everything a running window holds, on the heap: in the browser the frames run after RunWindow has
// returned to the page.
struct WindowRun {
    engine::Engine& engine;
    const WindowOptions options;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ParticleRenderer> particles;
    std::unique_ptr<AudioDevice> sound;
    std::unique_ptr<SceneAdapter> scene;
    FrameSource* source = nullptr;
    ScreenUi ui;
    FrontendInput out;
    std::vector<std::uint64_t> clicks;
    glm::ivec2 windowSize{0};
    std::set<int> uiFingers;
    std::unique_ptr<InputMapper> input;
    using ClockT = std::chrono::steady_clock;
    ClockT::time_point last = ClockT::now();
    TickPacer pacer;
    int frames = 0;
    FpsCounter fps;
    FrameDrawList list;
    InfoPanel panel;
    int result = 0;

    WindowRun(engine::Engine& e, const WindowOptions& o) : engine(e), options(o), pacer(o.maxTicksPerFrame) {}

    // False with the error logged when the window or the renderer cannot start.
    bool Start() {
        WindowConfig config;
        config.width = options.width;
        config.height = options.height;
        config.title = options.title;
        config.vsync = options.vsync;
        config.hidden = options.hidden;
        if (!options.fontFile.empty()) config.fontFile = options.fontFile;

        std::string error;
        window = Window::Create(config, error);
        if (!window) {
            engine::log::Error("front-end: cannot open the window: {}", error);
            return false;
        }
        renderer = std::make_unique<Renderer>();
        if (!renderer->Init(error)) {
            engine::log::Error("front-end: renderer: {}", error);
            return false;
        }
        particles = std::make_unique<ParticleRenderer>();
        if (!particles->Init(error)) engine::log::Error("front-end: particles are not drawn: {}", error);
        sound = std::make_unique<AudioDevice>(engine.System<engine::Audio>());
        if (!sound->Open(error)) engine::log::Warning("front-end: no sound: {}", error);
        if (!options.source) scene = std::make_unique<SceneAdapter>(engine);
        source = options.source ? options.source : scene.get();
        out = EngineInput();
        if (options.input.onTouch) out.onTouch = options.input.onTouch;
        if (options.input.onStick) out.onStick = options.input.onStick;
        windowSize = window->Size();
        // Touches also drive the screen UI's buttons: finger 0 (the mouse) and the first real finger. A
        // press that lands on the UI stays the UI's until it lifts: the play area's stick never sees it.
        const auto engineTouch = out.onTouch;
        out.onTouch = [this, engineTouch](engine::TouchPhase phase, glm::vec2 p, int finger) {
            bool onUi = false;
            if (finger <= 1) {
                const glm::vec2 windowPixel{p.x, float(windowSize.y) - p.y};
                if (source->HandlesPointer())
                    onUi = source->OnPointer(phase, windowPixel);
                else if (auto id = ui.Pointer(phase, windowPixel))
                    clicks.push_back(*id);
            }
            if (phase == engine::TouchPhase::Began && onUi) uiFingers.insert(finger);
            const bool uiFinger = uiFingers.count(finger) > 0;
            if (phase == engine::TouchPhase::Ended) uiFingers.erase(finger);
            if (engineTouch && !uiFinger) engineTouch(phase, p, finger);
        };
        input = std::make_unique<InputMapper>(out);
        return true;
    }

    // One frame; false once the loop is to end.
    bool Frame() {
        bool running = true;
        FrameSource& source = *this->source;
        windowSize = window->Size();
        window->PollEvents([&](const SDL_Event& e) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
            // The game's sound goes quiet while the window is behind others or minimised.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED))
                engine.System<engine::Audio>().SetBackground(true);
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                              e.window.event == SDL_WINDOWEVENT_RESTORED))
                engine.System<engine::Audio>().SetBackground(false);
            // Escape is the back key: the game's answer (its settings panel), else the window closes.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat &&
                !source.OnCancel())
                running = false;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && options.onKeyDown && e.key.keysym.sym > 0 &&
                e.key.keysym.sym < 128)
                options.onKeyDown(static_cast<int>(e.key.keysym.sym));
            input->Handle(e, windowSize);
        });
        if (options.stopRequested && options.stopRequested()) running = false;
        input->EndEvents();
        for (std::uint64_t id : clicks) source.OnButtonClick(id);
        clicks.clear();
        if (!running) return false;
        if (sound) sound->Update();

        const auto now = ClockT::now();
        const int ticks = options.ticksPerFrame > 0
                              ? options.ticksPerFrame
                              : pacer.Ticks(std::chrono::duration<double>(now - last).count());
        last = now;
        for (int i = 0; i < ticks && !engine.HasQuit(); ++i) {
            source.BeforeStep(windowSize);
            if (options.beforeStep) options.beforeStep();
            engine.StepFrame();
        }
        if (engine.HasQuit()) return false;

        list = FrameDrawList{};
        source.Gather(windowSize, list);
        KeepOnScreen(list, windowSize);
        GatherParticles(engine, list);
        ui.SetElements(list.ui);
        panel = InfoPanel{};
        if (options.panel) options.panel(panel);

        window->BeginFrame();
        renderer->Draw(list, window->DrawableSize());
        particles->Draw(list, window->DrawableSize());
        DrawOverlay(list, windowSize, window->GetFonts(), ui);
        DrawInfoPanel(panel, windowSize, BelowTopBar(list.ui, windowSize), window->GetFonts());
        window->EndFrame();
        ++frames;

        if (!options.screenshot.empty() && frames >= std::max(options.screenshotFrame, 1)) {
            std::string error;
            if (WritePng(window->ReadBackBuffer(), options.screenshot, error)) {
                engine::log::Info("front-end: screenshot written to {}", options.screenshot.string());
            } else {
                engine::log::Error("front-end: {}", error);
                result = 1;
            }
            running = false;
        }
        window->Swap();
        if (options.printFps) {
            if (const auto line = fps.Frame(ClockT::now())) {
                std::printf("%s\n", line->c_str());
                std::fflush(stdout);
            }
        }
        if (options.quitAfterFrames > 0 && frames >= options.quitAfterFrames) running = false;
        // Without vsync the loop would spin as fast as the GPU allows.
        if (running && !window->VsyncOn() && options.maxFps > 0.0)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<ClockT::duration>(
                                                    std::chrono::duration<double>(1.0 / options.maxFps)));
        return running;
    }

    // The renderer's GL objects go before the window's context; then the engine quits (the game saves).
    // In the browser the page lives on after the game: its canvas keeps the last picture.
    void Finish() {
        if (window && renderer && options.onClose) options.onClose();
        sound.reset();  // the callback stops before the engine goes
        if (!gl::HOST_PACES_FRAMES || !renderer) {
            particles.reset();
            renderer.reset();
            window.reset();
        }
        engine.Quit();
    }
};

}  // namespace

int RunWindow(engine::Engine& engine, const WindowOptions& options) {
    auto run = std::make_shared<WindowRun>(engine, options);
    if (!run->Start()) {
        run->Finish();
        return 1;
    }
    RunMainLoop([run] { return run->Frame(); }, [run] { run->Finish(); });
    return run->result;
}

}  // namespace frontend
