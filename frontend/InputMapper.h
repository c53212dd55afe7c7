// Turns SDL events into FrontendInput reports: mouse and fingers into touches (y flipped to the
// engine's lower-left origin), keys, d-pads and left sticks into one stick value; owns the open game
// controllers and rumbles them for haptic pulses.
//
// The stick: the digital directions (arrows, WASD, d-pad) give a unit vector (diagonals normalised), a
// controller's left stick gives its value past a radial dead zone; the longer of the two wins. It is
// reported at EndEvents(), once per frame, when it changed.
#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <set>

#include "FrontendInput.h"

namespace frontend {

struct RumbleStrength {
    std::uint16_t low, high;  // motor strengths, 0..0xFFFF
    std::uint32_t millis;
};
RumbleStrength RumbleFor(HapticPulse pulse);

class InputMapper {
  public:
    static constexpr float DEAD_ZONE = 0.15f;  // of the stick's full travel

    explicit InputMapper(FrontendInput output);
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // `windowSize`: window pixels, to flip y.
    void Handle(const SDL_Event& e, glm::ivec2 windowSize);
    // Reports the stick when it changed since the last report.
    void EndEvents();

    glm::vec2 Stick() const;
    bool TouchDown() const { return _mouseDown; }
    int ControllerCount() const { return static_cast<int>(_controllers.size()); }
    bool Rumble(HapticPulse pulse);

  private:
    enum Direction : int { LEFT, RIGHT, UP, DOWN };
    void Touch(engine::TouchPhase phase, glm::vec2 screenPixel, int finger);
    static int DirectionOfKey(SDL_Scancode code);
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);

    FrontendInput _output;
    std::set<int> _digital;  // held keys and d-pad buttons, as (source << 4 | Direction)
    struct Pad {
        SDL_GameController* controller;
        glm::vec2 stick{0.0f};  // raw axes, -1..1, y up
    };
    std::map<SDL_JoystickID, Pad> _controllers;
    std::map<SDL_FingerID, int> _fingers;
    int _nextFinger = 1;
    bool _mouseDown = false;
    glm::vec2 _mousePosition{0.0f};
    glm::vec2 _reported{0.0f};
};

}  // namespace frontend
