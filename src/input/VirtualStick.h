// The stick graphic of the floating virtual stick: a UI rectangle with the images that draw it. It sits
// on a screen-space canvas, whose world coordinates are screen pixels, with its pivot at the lower-left
// corner, so that placing it at a touch point minus `_offset` centres it under the finger.
//
// `_offset` is half the rectangle's size in screen pixels as the canvas really scales it (the
// rectangle's world scale, which also carries the player's stick size). On a screen of the canvas's
// reference aspect that is exactly size x OFFSET_RANGE x (screen size / reference resolution) per axis;
// on any other aspect the per-axis ratios differ from the canvas's one scale factor and would put the
// stick beside the finger, so the real scale is used, and taken again at every placement (the window may
// have been resized since Init).
#pragma once

#include <glm/vec2.hpp>

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace engine {
class Image;
class UiRect;
}  // namespace engine

namespace Core::Input {

class VirtualStick : public engine::Component {
  public:
    static constexpr float OFFSET_RANGE = 0.5f;  // half-size factor

    // Takes the own rectangle, computes `_offset` for the current screen size against the canvas's
    // reference resolution (canvas units), and shows the stick.
    void Init(glm::vec2 referenceResolution);
    void Show() { EnabledImages(true); }
    void Hide() { EnabledImages(false); }
    // Places the rectangle at `screenPosition` - `_offset` (screen pixels, z 0).
    void SetScreenPosition(glm::vec2 screenPosition);
    // The player's stick size: a scale of the designed size (> 0), on the rectangle's own scale.
    void SetSizeScale(float scale);

    glm::vec2 Offset() const { return _offset; }

    static void Reflect(engine::ComponentType<VirtualStick>& t);

  private:
    void EnabledImages(bool isActive);
    void UpdateOffset();

    std::vector<engine::Image*> _stickImages;    // every image of the stick; designer-set
    engine::UiRect* _myRectTransform = nullptr;  // own rectangle, taken in Init
    glm::vec2 _offset{0.0f};                     // half the rectangle's size in screen pixels
};

}  // namespace Core::Input
