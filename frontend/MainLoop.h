// Who calls the window's frames: on the desktop a loop of ours; in the browser the page's animation
// frames (the page must return to the browser between frames to be drawn at all). Each platform's
// build brings one implementation (frontend/platform/*/MainLoop.cpp).
#pragma once

#include <functional>

namespace frontend {

// Calls `frame` once per frame until it returns false, then `finish` once. The desktop returns after
// `finish`; the browser returns never (the page's frames go on calling, and what `frame` uses must
// live on the heap).
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish);

}  // namespace frontend
