// Where a frame's picture comes from: the engine's scene (SceneAdapter) or a fixed demo (DemoScene).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "DrawList.h"
#include "engine/InputDevices.h"

namespace frontend {

class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // Before each engine tick, with the window's size in pixels.
    virtual void BeforeStep(glm::ivec2 screenSize) {}
    // Fills `out` (cleared by the caller, camera and clear colour at their defaults) for a window of
    // `screenSize` pixels. Called once per frame, after the engine's step.
    virtual void Gather(glm::ivec2 screenSize, FrameDrawList& out) = 0;
    // The UI button with UiElement::id `id` was clicked (press and release on it, found by the front-end's
    // ScreenUi in the gathered list). Called between frames, before the next step.
    virtual void OnButtonClick(std::uint64_t id) {}

    // A source that picks its buttons itself (by the engine's own rules) answers true; it then gets the
    // pointer (the mouse, or the first finger) instead of OnButtonClick, between frames, in window
    // pixels (origin top-left). OnPointer answers, for a press (Began), whether it landed on the UI: that
    // finger's touch is then kept from the play area (the stick) until it lifts.
    virtual bool HandlesPointer() const { return false; }
    virtual bool OnPointer(engine::TouchPhase phase, glm::vec2 windowPixel) { return false; }
    // The back key (Escape), between frames. False: nothing in the scene answers it, and the window closes.
    virtual bool OnCancel() { return false; }
};

}  // namespace frontend
