/*
 * Turns a pointer drag into left stick input. The press point becomes the centre, Drag scales the
 * offset to at most length 1, and release queues zero. Calls may come from code or, after
 * FollowPrimaryTouch(true), from a touch listener that follows one finger.
 */
#include "engine/OnScreenStick.h"

#include "engine/InputSystem.h"
#include "engine/Log.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

OnScreenStick::OnScreenStick(float movementRange) : _movementRange(50.0f) {
    SetMovementRange(movementRange);
}

OnScreenStick::~OnScreenStick() {
    // The listener captures this, so it must be removed before the object goes. A press made from
    // code has no finger and is still held here, hence the zero below.
    FollowPrimaryTouch(false);
    if (_held) InputSystem::QueueLeftStick({0.0f, 0.0f});
}

void OnScreenStick::SetMovementRange(float pixels) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(pixels > 0.0f) || !std::isfinite(pixels)) {
        log::Warning("OnScreenStick: movement range must be above zero pixels, got {}; keeping {}", pixels,
                     _movementRange);
        return;
    }
    _movementRange = pixels;
}

bool OnScreenStick::InArea(glm::vec2 p) const {
    if (!_area) return true;
    // The max edges are outside, so areas that share an edge never both take a press.
    return p.x >= _area->min.x && p.y >= _area->min.y && p.x < _area->max.x && p.y < _area->max.y;
}

bool OnScreenStick::PointerDown(glm::vec2 pixelPosition) {
    if (_held || !InArea(pixelPosition)) return false;
    _held = true;
    _start = pixelPosition;
    Write({0.0f, 0.0f});
    return true;
}

void OnScreenStick::Drag(glm::vec2 pixelPosition) {
    if (!_held) return;
    // With range 50, a drag of (60, 80) gives (1.2, 1.6), length 2, which is cut to (0.6, 0.8).
    glm::vec2 value = (pixelPosition - _start) / _movementRange;
    const float length = glm::length(value);
    if (!std::isfinite(length))
        value = {0.0f, 0.0f};
    else if (length > 1.0f)
        value /= length;
    Write(value);
}

void OnScreenStick::PointerUp() {
    if (!_held) return;
    _held = false;
    _finger = -1;
    _value = {0.0f, 0.0f};
    InputSystem::QueueLeftStick(_value);  // always: zero is what a released stick reports
}

void OnScreenStick::Write(glm::vec2 value) {
    // Only changes are queued, so a resting finger adds no events.
    if (value == _value) return;
    _value = value;
    InputSystem::QueueLeftStick(value);
}

void OnScreenStick::FollowPrimaryTouch(bool follow) {
    // A non-zero _listener means already following; asking for the present state does nothing.
    if (follow == (_listener != 0)) return;
    if (!follow) {
        InputSystem::RemoveTouchListener(_listener);
        _listener = 0;
        if (_finger >= 0) PointerUp();
        return;
    }
    _listener = InputSystem::AddTouchListener([this](const TouchEvent& e) {
        switch (e.phase) {
            case TouchPhase::Began:
                if (InputSystem::GetTouchscreen().PrimaryFinger() == e.fingerId && PointerDown(e.position))
                    _finger = e.fingerId;
                break;
            case TouchPhase::Moved:
                if (e.fingerId == _finger) Drag(e.position);
                break;
            case TouchPhase::Ended:
                if (e.fingerId == _finger) PointerUp();
                break;
        }
    });
}

}  // namespace engine
