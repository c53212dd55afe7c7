// The input system: the run's one touch screen and one gamepad, the queue of input events, and the
// enabled actions.
//
// Every source of input goes through the same queue: the front-end (mouse = touch, keys and controllers =
// left stick), the on-screen stick, tests and the headless player. Nothing changes when an event is
// queued; Update(), called once per frame by the engine loop as its input phase, applies the queued
// events in order. For each event:
//   1. the device state changes (every changed control is noted);
//   2. every enabled action with a binding to a changed control is notified (InputAction.h), actions in
//      the order they were enabled;
//   3. for a touch event that the touch screen accepted, the touch listeners are called.
// Events queued during Update (by a handler, a listener or the on-screen stick) are applied in the same
// Update, after the ones already queued. An Update called from inside Update does nothing.
//
// Its functions are static and act on the current engine's input (each engine has its own devices,
// queues and actions); with no engine running, on the process's own, which Reset() clears.
#pragma once

#include "engine/InputDevices.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class InputAction;

struct TouchEvent {
    TouchPhase phase;
    glm::vec2 position;  // screen pixels, origin lower-left, y up
    int fingerId;        // any id the source keeps for one finger from Began to Ended
};

class InputSystem {
  public:
    InputSystem() = delete;

    // A finger touching down, moving or lifting at `pixelPosition`.
    static void QueueTouch(TouchPhase phase, glm::vec2 pixelPosition, int fingerId = 0);
    // The gamepad's left stick (clamped onto the unit circle when longer than 1).
    static void QueueLeftStick(glm::vec2 value);

    // The input phase of a frame: applies every queued event (see above).
    static void Update();
    static size_t PendingEventCount();

    static const Touchscreen& GetTouchscreen();
    static const Gamepad& GetGamepad();
    // A control by its full path ("<Touchscreen>/touch0/press", "<Gamepad>/leftStick"; case-insensitive);
    // null when the path names no control.
    static const InputControl* FindControl(std::string_view path);

    // Touch listeners see each accepted touch event after the actions did. A listener removed during a
    // call is not called after its removal.
    using TouchListener = std::function<void(const TouchEvent&)>;
    static std::uint64_t AddTouchListener(TouchListener listener);
    static void RemoveTouchListener(std::uint64_t id);

    // Drops the queue and puts the devices at rest (no notifications). Enabled actions and listeners stay.
    static void Reset();

  private:
    friend class InputAction;
    static void Register(InputAction* action);
    static void Unregister(InputAction* action);
};

}  // namespace engine
