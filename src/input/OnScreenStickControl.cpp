/*
 * Feeds an on-screen stick with its area and drag range and draws the knob from its state. The
 * stick object exists only between OnEnable and OnDisable; each frame refreshes its geometry first
 * and then places the knob, relative to a rest position captured once.
 */
#include "input/OnScreenStickControl.h"

#include <cmath>

#include "engine/OnScreenStick.h"
#include "engine/Transform.h"
#include "engine/UiRect.h"

namespace Core::Input {

void OnScreenStickControl::Reflect(engine::ComponentType<OnScreenStickControl>& t) {
    t.Field("_movementRange", &OnScreenStickControl::_movementRange)
        .Field("_knob", &OnScreenStickControl::_knob)
        .Field("_area", &OnScreenStickControl::_area);
}

OnScreenStickControl::OnScreenStickControl() = default;
// Defined here because the header only forward-declares the stick type, and unique_ptr needs it
// complete to delete it.
OnScreenStickControl::~OnScreenStickControl() = default;

// A range of 100 at scale 2 gives 200 pixels. At scale 0 the unscaled 100 is used, and a setting
// of zero or less gives 100, so the result stays above zero.
float OnScreenStickControl::PixelRange() const {
    const float scale = std::abs(GetTransform().LossyScale().x);
    const float range = _movementRange * scale;
    return range > 0.0f ? range : (_movementRange > 0.0f ? _movementRange : 100.0f);
}

void OnScreenStickControl::OnEnable() {
    _stick = std::make_unique<engine::OnScreenStick>(PixelRange());
    if (_area) {
        const engine::UiBounds r = _area->ScreenRect();
        _stick->SetArea(r.min, r.max);
    }
    _stick->FollowPrimaryTouch(true);
}

void OnScreenStickControl::OnDisable() {
    _stick.reset();  // a held stick writes zero
    // With the stick gone this returns the knob to rest. Before the first frame there is no rest
    // position, and calling it would capture one too early.
    if (_knobRestTaken) PlaceKnob();
}

void OnScreenStickControl::OnFrame() {
    // The range is left alone during a drag, so the value does not jump under a still finger.
    if (_stick && !_stick->IsHeld()) _stick->SetMovementRange(PixelRange());
    if (_stick && _area) {
        const engine::UiBounds r = _area->ScreenRect();
        _stick->SetArea(r.min, r.max + glm::vec2(1e-3f));  // the max edge counts as inside
    }
    PlaceKnob();
}

void OnScreenStickControl::PlaceKnob() {
    if (!_knob) return;
    if (!_knobRestTaken) {
        // Taken at the first frame, once the UI layout has placed the knob.
        _knobRest = _knob->LocalPosition();
        _knobRestTaken = true;
    }
    glm::vec3 at = _knobRest;
    if (_stick && _stick->IsHeld()) {
        // Pixels of drag into the knob parent's local units.
        const engine::Transform* parent = _knob->Parent();
        // A 50 pixel drag under a parent scale of 2 moves the knob 25 local units.
        const float scale = parent ? parent->LossyScale().x : 1.0f;
        const glm::vec2 offset = _stick->KnobOffset() / (scale > 0.0f ? scale : 1.0f);
        at += glm::vec3(offset.x, offset.y, 0.0f);
    }
    _knob->SetLocalPosition(at);
}

}  // namespace Core::Input
