/*
 * Holds the state of the touch screen and the gamepad stick as controls, and finds controls by
 * path. A device event is applied to the controls, and those whose value really changed are
 * appended to the caller's list, which the input system passes to the actions. The touch screen
 * assigns fingers to a fixed set of slots and mirrors one finger in the primary touch.
 */
#include "engine/InputDevices.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

// Folds only A to Z, so the result doesn't depend on the locale; other bytes must be equal as they
// are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

InputControl::InputControl(InputDeviceKind device, InputControlType type, std::string path)
    : _device(device), _type(type), _path(std::move(path)) {}

// Returns whether anything changed, which callers use to decide if the control is reported.
bool InputControl::Set(glm::vec2 value, float actuation) {
    if (value == _value && actuation == _actuation) return false;
    _value = value;
    _actuation = actuation;
    return true;
}

// ---------------------------------------------------------------- touch screen

Touchscreen::TouchSlot::TouchSlot(const std::string& prefix)
    : touch(InputDeviceKind::Touchscreen, InputControlType::Touch, "<Touchscreen>/" + prefix),
      position(InputDeviceKind::Touchscreen, InputControlType::Vector2,
               "<Touchscreen>/" + prefix + "/position"),
      press(InputDeviceKind::Touchscreen, InputControlType::Button, "<Touchscreen>/" + prefix + "/press") {}

// Lifting a finger at its last position (300, 400) reports press and touch but not position, whose
// value and actuation of 500 stay as they were.
void Touchscreen::TouchSlot::Set(glm::vec2 pos, bool down, std::vector<const InputControl*>& changed) {
    const float actuation = down ? 1.0f : 0.0f;
    if (position.Set(pos, glm::length(pos))) changed.push_back(&position);
    if (press.Set({actuation, 0.0f}, actuation)) changed.push_back(&press);
    if (touch.Set(pos, actuation)) changed.push_back(&touch);
}

Touchscreen::Touchscreen() : _primary("primaryTouch") {
    // The slots are all created here and not resized later, so pointers to their controls can be
    // kept by bindings.
    _slots.reserve(TOUCH_COUNT);
    for (int i = 0; i < TOUCH_COUNT; ++i) _slots.emplace_back("touch" + std::to_string(i));
}

const InputControl* Touchscreen::FindControl(std::string_view path) const {
    // Short forms: "position" and "press" without a touch name mean the primary touch.
    if (EqualsIgnoreCase(path, "position")) return &_primary.position;
    if (EqualsIgnoreCase(path, "press")) return &_primary.press;
    constexpr size_t prefix = std::string_view("<Touchscreen>/").size();
    auto find = [&](const TouchSlot& t) -> const InputControl* {
        for (const InputControl* c : {&t.touch, &t.position, &t.press})
            if (EqualsIgnoreCase(std::string_view(c->Path()).substr(prefix), path)) return c;
        return nullptr;
    };
    if (const InputControl* c = find(_primary)) return c;
    for (const TouchSlot& t : _slots)
        if (const InputControl* c = find(t)) return c;
    return nullptr;
}

// Gives -1 when the finger has no slot. The same value in a slot's finger field marks it as free.
int Touchscreen::SlotOf(int fingerId) const {
    for (int i = 0; i < TOUCH_COUNT; ++i)
        if (_slots[i].finger == fingerId) return i;
    return -1;
}

// Returns false when the event is dropped: a new finger with all slots taken, or a move or lift of
// an unknown finger. A second Began for a finger already down keeps its slot and acts as a move.
bool Touchscreen::Apply(TouchPhase phase, glm::vec2 position, int fingerId,
                        std::vector<const InputControl*>& changed) {
    int slot = SlotOf(fingerId);
    if (phase == TouchPhase::Began && slot < 0) {
        bool anyDown = false;
        // Must be worked out before the slot is claimed. Primary goes to a finger that lands while
        // no other is down: if 7 lands, then 9, and 7 lifts, primary stays empty until 9 has
        // lifted too and a new finger lands.
        for (const TouchSlot& t : _slots) anyDown = anyDown || t.finger >= 0;
        for (int i = 0; i < TOUCH_COUNT && slot < 0; ++i)
            if (_slots[i].finger < 0) slot = i;
        if (slot < 0) return false;
        _slots[slot].finger = fingerId;
        if (!anyDown) _primary.finger = fingerId;
    }
    if (slot < 0) return false;  // a move or lift of a finger that is not down

    const bool down = phase != TouchPhase::Ended;
    _slots[slot].Set(position, down, changed);
    if (_primary.finger == fingerId) _primary.Set(position, down, changed);
    // Freed only after the release was written, so the lift still reaches the slot and the primary
    // touch.
    if (!down) {
        _slots[slot].finger = -1;
        if (_primary.finger == fingerId) _primary.finger = -1;
    }
    return true;
}

// The changes are thrown away, so a reset by itself notifies no action.
void Touchscreen::Reset() {
    std::vector<const InputControl*> ignored;
    _primary.Set({0.0f, 0.0f}, false, ignored);
    _primary.finger = -1;
    for (TouchSlot& t : _slots) {
        t.Set({0.0f, 0.0f}, false, ignored);
        t.finger = -1;
    }
}

// ---------------------------------------------------------------- gamepad

Gamepad::Gamepad() : _leftStick(InputDeviceKind::Gamepad, InputControlType::Vector2, "<Gamepad>/leftStick") {}

const InputControl* Gamepad::FindControl(std::string_view path) const {
    return EqualsIgnoreCase(path, "leftStick") ? &_leftStick : nullptr;
}

void Gamepad::SetLeftStick(glm::vec2 value, std::vector<const InputControl*>& changed) {
    // A NaN would slip past the length test below and, being unequal to itself, count as a change
    // every time.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {0.0f, 0.0f};
    float length = glm::length(value);
    // Scales onto the unit circle and keeps the direction: (3, 4) has length 5 and becomes (0.6,
    // 0.8) with actuation 1.
    if (length > 1.0f) {
        value /= length;
        length = 1.0f;
    }
    if (_leftStick.Set(value, length)) changed.push_back(&_leftStick);
}

void Gamepad::Reset() {
    _leftStick.Set({0.0f, 0.0f}, 0.0f);
}

}  // namespace engine
