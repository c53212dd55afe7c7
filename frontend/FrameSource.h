// Where a frame's picture comes from: the engine's scene (SceneAdapter) or a fixed demo (DemoScene).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "DrawList.h"

namespace frontend {

class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // Fills `out` (cleared by the caller, camera and clear colour at their defaults) for a window of
    // `screenSize` pixels. Called once per frame, after the engine's step.
    virtual void Gather(glm::ivec2 screenSize, FrameDrawList& out) = 0;
    // The UI button with UiElement::id `id` was clicked. Called between frames, before the next step.
    virtual void OnButtonClick(std::uint64_t id) {}
};

}  // namespace frontend
