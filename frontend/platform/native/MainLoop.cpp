/*
 * Calls frame until it returns false, then finish once, before returning.
 */
#include "MainLoop.h"

namespace frontend {

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
    while (frame()) {
    }
    finish();
}

}  // namespace frontend
