#include "MainLoop.h"

#include <emscripten.h>

namespace frontend {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->finish();
    delete loop;
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
    // 0 frames a second: the browser's animation frames (its display's rate); the simulated infinite
    // loop leaves the caller here for good, as the desktop's loop would until the game ends.
    emscripten_set_main_loop_arg(&Step, new Loop{std::move(frame), std::move(finish)}, 0, 1);
}

}  // namespace frontend
