// The game window's main loop, for app/: opens the window, then each frame polls the window's events
// (mouse and fingers become touches, keys and controllers the stick, UI buttons click), steps the engine
// by whole ticks of 1/60 s (as many as the real time since the last picture makes, 0 to a few; a longer
// stall's backlog is dropped; or a fixed number of ticks a picture), gathers the picture, draws it and
// swaps. The game in the window is therefore the same game, tick for tick, as the headless runner's. Closing
// the window, a stop request (SIGINT, SIGTERM, SIGHUP), the game asking to quit, and Escape where the scene
// does not answer it (a level opens its settings panel) end the loop; the engine then gets Quit(), so
// the scene is torn down and the saved game committed.
//
// The screenshot and the automatic close count drawn frames, never wall time: a slow or loaded machine
// makes a scripted run take longer, never see fewer frames.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "FrontendInput.h"
#include "InfoPanel.h"

namespace engine {
class Engine;
}

namespace frontend {

class FrameSource;

struct WindowOptions {
    int width = 540;  // window pixels: portrait, shaped like a phone
    int height = 960;
    std::string title = "Kindergarten";
    bool vsync = true;
    bool hidden = false;               // render without showing a window (with SDL_VIDEODRIVER=offscreen)
    std::filesystem::path screenshot;  // set: write a PNG of frame screenshotFrame, then close
    int screenshotFrame = 60;          // frames drawn before the picture is taken (at least 1)
    int quitAfterFrames = 0;           // close after this many drawn frames; 0: until the window is closed
    int ticksPerFrame = 0;             // engine ticks each drawn frame steps; 0: as many as real time gives
    int maxTicksPerFrame = 4;          // real time: ticks one drawn frame steps at most (the rest is dropped)
    double maxFps = 120.0;             // without vsync, frames per second at most; 0: no limit
    bool printFps = false;             // print the frame rate on stdout once a second
    // Empty callbacks: engine::InputSystem's queue (EngineInput()).
    FrontendInput input;
    // A plain key (a letter or digit, its lower-case ASCII code) pressed, without repeats; for the
    // application's own keys.
    std::function<void(int key)> onKeyDown;
    // Called right before each engine tick (after the drawn frame's input events): the autopilot's stick.
    std::function<void()> beforeStep;
    // Called once per frame after the engine stepped it: what the panel over the picture shows (left
    // empty: no panel).
    std::function<void(InfoPanel& panel)> panel;
    // Called once when the loop has ended, before the engine quits (the scene is still there).
    std::function<void()> onClose;
    // Asked between frames; true ends the loop as a close would (the app's signal handlers).
    std::function<bool()> stopRequested;
    // Null: the engine's scene (a SceneAdapter); otherwise this source (a DemoScene, a test's).
    FrameSource* source = nullptr;
    std::filesystem::path fontFile;  // empty: DejaVuSans
};

// Returns 0 after a normal close (and a written screenshot), 1 when the window, the renderer or the
// screenshot failed (the error is logged).
int RunWindow(engine::Engine& engine, const WindowOptions& options);

}  // namespace frontend
