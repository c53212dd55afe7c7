// What the window's input devices report, for the app to wire to the engine's input system.
// EngineInput() is that wiring: touches and the stick go to engine::InputSystem's queue.
#pragma once

#include <glm/vec2.hpp>

#include <functional>

#include "engine/Haptics.h"
#include "engine/InputDevices.h"

namespace frontend {

struct FrontendInput {
    // The mouse (left button) as finger 0 and real touch-screen fingers from 1; `screenPixel` counts from
    // the window's lower-left corner with y up, as the engine's touch screen does.
    std::function<void(engine::TouchPhase phase, glm::vec2 screenPixel, int fingerId)> onTouch;
    // Keyboard (arrows, WASD), controller d-pad and left stick as one 2D stick, length 0..1, y forward;
    // reported when it changes.
    std::function<void(glm::vec2 value)> onStick;
};

FrontendInput EngineInput();

// The engine's four haptic pulse strengths (Selection, Light, Medium, Heavy).
using HapticPulse = engine::HapticPulse;

// Rumbles every open game controller of the running window; false when there is none (no window, no
// controller, or a controller without rumble).
bool PlayHapticPulse(HapticPulse pulse);

}  // namespace frontend
