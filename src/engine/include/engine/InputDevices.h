// Input devices: a touch screen and a gamepad, held as state that the input system changes when it
// applies queued events (see InputSystem.h). Controls are addressed by the paths of the action-map
// document: "<Touchscreen>/primaryTouch/position", "<Touchscreen>/touch0/press", "<Gamepad>/leftStick".
//
// Screen positions are pixels with the origin at the lower-left corner of the screen and y up; a
// front-end whose window counts y downwards flips it before queueing.
//
// Touch slots: a finger that touches down takes the lowest free slot touch0..touch9 and keeps it until it
// lifts. The primary touch is the finger that touched down while no other finger was down; when it lifts
// there is no primary touch until every finger has lifted. So with several fingers down, "touch0" and
// "primaryTouch" may follow different fingers. A touch keeps its last position after it lifts.
//
// Controls live as long as their device (the input system's devices live for the whole run), so a
// pointer to a control stays valid.
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class InputDeviceKind { Touchscreen, Gamepad };

// What a control reports. Button: a value 0..1 in x. Vector2: a 2D value (a stick: length at most 1).
// Touch: the touch position in pixels, actuated (1) while the finger is down.
enum class InputControlType { Button, Vector2, Touch };

enum class TouchPhase { Began, Moved, Ended };

class InputControl {
  public:
    InputControl(InputDeviceKind device, InputControlType type, std::string path);

    // Canonical path, e.g. "<Touchscreen>/touch0/press".
    const std::string& Path() const { return _path; }
    InputDeviceKind Device() const { return _device; }
    InputControlType Type() const { return _type; }
    // Button: (value, 0); Vector2: the value; Touch: position in pixels.
    glm::vec2 Value() const { return _value; }
    // How far the control is actuated, 0..1: Button: its value; Vector2: length; Touch: 1 while down.
    float Actuation() const { return _actuation; }

    // Device use: stores a new state; true when value or actuation changed.
    bool Set(glm::vec2 value, float actuation);

  private:
    InputDeviceKind _device;
    InputControlType _type;
    std::string _path;
    glm::vec2 _value{0.0f};
    float _actuation = 0.0f;
};

class Touchscreen {
  public:
    static constexpr int TOUCH_COUNT = 10;

    Touchscreen();
    Touchscreen(const Touchscreen&) = delete;  // controls are addressed by pointer
    Touchscreen& operator=(const Touchscreen&) = delete;

    const InputControl& PrimaryTouch() const { return _primary.touch; }
    const InputControl& PrimaryPosition() const { return _primary.position; }
    const InputControl& PrimaryPress() const { return _primary.press; }
    // Finger id of the primary touch, or -1 when there is none.
    int PrimaryFinger() const { return _primary.finger; }

    // slot 0..TOUCH_COUNT-1
    const InputControl& Touch(int slot) const { return _slots[slot].touch; }
    const InputControl& TouchPosition(int slot) const { return _slots[slot].position; }
    const InputControl& TouchPress(int slot) const { return _slots[slot].press; }
    int FingerInSlot(int slot) const { return _slots[slot].finger; }  // -1: free

    // A control by its path below the device ("primaryTouch/position", "touch0/press", and "position" /
    // "press" for the primary touch's), case-insensitive; null when there is no such control.
    const InputControl* FindControl(std::string_view path) const;

    // Applies one touch event, appending every control whose state changed to `changed`. Returns false
    // when the event was ignored: a Moved or Ended of a finger that is not down, or a Began with every
    // slot taken. A Began of a finger that is already down counts as a move.
    bool Apply(TouchPhase phase, glm::vec2 position, int fingerId, std::vector<const InputControl*>& changed);
    // Every finger up, positions at the origin; no change is reported.
    void Reset();

  private:
    struct TouchSlot {
        explicit TouchSlot(const std::string& prefix);
        InputControl touch, position, press;
        int finger = -1;
        void Set(glm::vec2 position, bool down, std::vector<const InputControl*>& changed);
    };
    int SlotOf(int fingerId) const;

    TouchSlot _primary;
    std::vector<TouchSlot> _slots;  // TOUCH_COUNT, built once
};

class Gamepad {
  public:
    Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    const InputControl& LeftStick() const { return _leftStick; }
    // "leftStick", case-insensitive; null when unknown.
    const InputControl* FindControl(std::string_view path) const;

    // Sets the left stick. A value longer than 1 is scaled back onto the unit circle; a value that is not
    // finite counts as zero.
    void SetLeftStick(glm::vec2 value, std::vector<const InputControl*>& changed);
    void Reset();

  private:
    InputControl _leftStick;
};

// Case-insensitive ASCII comparison, as control paths and action names are matched.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
