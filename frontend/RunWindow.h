// The game window's main loop, for app/: opens the window, then each frame polls the window's events
// (mouse and fingers become touches, keys and controllers the stick, UI buttons click), steps the engine
// by the real frame time, gathers the picture, draws it and swaps. Closing the window, Escape, SIGINT or
// SIGTERM end the loop; the engine then gets Quit(), so the scene is torn down and the saved game
// committed.
#pragma once

#include <filesystem>
#include <string>

#include "FrontendInput.h"

namespace engine {
class Engine;
}

namespace frontend {

class FrameSource;

struct WindowOptions {
    int width = 1280;  // window pixels
    int height = 720;
    std::string title = "Kindergarten";
    bool vsync = true;
    bool hidden = false;               // render without showing a window (with SDL_VIDEODRIVER=offscreen)
    std::filesystem::path screenshot;  // set: write a PNG after screenshotDelay seconds, then close
    double screenshotDelay = 1.0;      // seconds of real time (at least two frames are drawn first)
    double quitAfter = 0.0;            // seconds of real time; 0: until the window is closed
    double maxFrameStep = 0.1;         // seconds: a longer frame (a stall, a breakpoint) steps this much
    double maxFps = 120.0;             // without vsync, frames per second at most; 0: no limit
    bool printFps = false;             // print the frame rate on stdout once a second
    // Empty callbacks: engine::InputSystem's queue (EngineInput()).
    FrontendInput input;
    // Null: the engine's scene (a SceneAdapter); otherwise this source (a DemoScene, a test's).
    FrameSource* source = nullptr;
    std::filesystem::path fontFile;  // empty: DejaVuSans
};

// Returns 0 after a normal close (and a written screenshot), 1 when the window, the renderer or the
// screenshot failed (the error is logged).
int RunWindow(engine::Engine& engine, const WindowOptions& options);

}  // namespace frontend
