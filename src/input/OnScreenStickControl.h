// The source of the left-stick value on a touch screen: the input facility's on-screen stick, placed in
// the input canvas under the floating stick. A primary touch that begins inside its area (the whole
// screen when no area is set) grabs it; dragging writes (finger - start) / range to the gamepad's left
// stick, lifting writes zero. The knob image, when set, follows the drag. The range is `_movementRange`
// in the stick's own canvas units, so it keeps its size against the stick's rings at any screen size
// and stick size: in pixels it is that times the stick's world scale, taken every frame.
//
// Keyboard and controller input reach the same left stick through the front-end, so the player steers
// with either as well.
#pragma once

#include <glm/vec3.hpp>

#include <memory>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace engine {
class OnScreenStick;
class Transform;
class UiRect;
}  // namespace engine

namespace Core::Input {

class OnScreenStickControl : public engine::Component {
  public:
    OnScreenStickControl();
    ~OnScreenStickControl() override;

    // Null while disabled.
    const engine::OnScreenStick* Stick() const { return _stick.get(); }

    static void Reflect(engine::ComponentType<OnScreenStickControl>& t);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void PlaceKnob();

    float PixelRange() const;

    float _movementRange = 100.0f;       // canvas units of drag (the stick's own) for a full value, > 0
    engine::Transform* _knob = nullptr;  // the knob image's transform; may be none
    engine::UiRect* _area = nullptr;     // where a touch may grab the stick; none: the whole screen
    std::unique_ptr<engine::OnScreenStick> _stick;
    glm::vec3 _knobRest{0.0f};  // the knob's local position at rest
    bool _knobRestTaken = false;
};

}  // namespace Core::Input
