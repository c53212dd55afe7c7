/*
 * Turns SDL events into touch and stick reports through the callbacks of a FrontendInput. Handle()
 * passes touches on at once, but for the stick it only updates the set of held directions and the
 * pads' axes. EndEvents() combines these through Stick() and reports a change, so it has to follow
 * the frame's events. Controllers are opened and closed by their device events, and a global
 * pointer to the mapper built last lets PlayHapticPulse reach them.
 */
#include "InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/InputSystem.h"
#include "engine/Log.h"

namespace frontend {
namespace {

InputMapper* g_active = nullptr;  // the mapper of the running window, for PlayHapticPulse

// SDL axes run from -32768 to 32767; the clamp keeps the lowest value at -1 instead of slightly
// beyond it.
float Axis(Sint16 v) {
    return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
}

// Rescales the length so that the output grows from 0 at the edge of the dead zone instead of
// jumping to 0.15: a length of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The direction is kept, and
// a corner position longer than 1 is cut to 1. The early return also keeps a zero length out of
// the division.
glm::vec2 ApplyDeadZone(glm::vec2 v) {
    const float length = glm::length(v);
    if (length <= InputMapper::DEAD_ZONE) return glm::vec2(0.0f);
    const float scaled = std::min((length - InputMapper::DEAD_ZONE) / (1.0f - InputMapper::DEAD_ZONE), 1.0f);
    return v * (scaled / length);
}

constexpr int KEY_SOURCE = 0, PAD_SOURCE = 1;

}  // namespace

FrontendInput EngineInput() {
    FrontendInput in;
    in.onTouch = [](engine::TouchPhase phase, glm::vec2 p, int finger) {
        engine::InputSystem::QueueTouch(phase, p, finger);
    };
    in.onStick = [](glm::vec2 v) { engine::InputSystem::QueueLeftStick(v); };
    return in;
}

RumbleStrength RumbleFor(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Selection:
            return {0x0000, 0x5000, 20};
        case HapticPulse::Light:
            return {0x3000, 0x6000, 40};
        case HapticPulse::Medium:
            return {0x8000, 0x9000, 70};
        case HapticPulse::Heavy:
            return {0xFFFF, 0xFFFF, 110};
    }
    return {0, 0, 0};
}

bool PlayHapticPulse(HapticPulse pulse) {
    return g_active && g_active->Rumble(pulse);
}

InputMapper::InputMapper(FrontendInput output) : _output(std::move(output)) {
    g_active = this;
}

InputMapper::~InputMapper() {
    for (auto& [id, pad] : _controllers) SDL_GameControllerClose(pad.controller);
    // A mapper built later may have taken the pointer over, and its registration must survive this
    // one's end.
    if (g_active == this) g_active = nullptr;
}

int InputMapper::DirectionOfKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return LEFT;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return RIGHT;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return UP;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return DOWN;
        default:
            return -1;
    }
}

void InputMapper::Touch(engine::TouchPhase phase, glm::vec2 screenPixel, int finger) {
    // An unset callback is allowed: the touch is dropped while the tracking in Handle() goes on.
    if (_output.onTouch) _output.onTouch(phase, screenPixel, finger);
}

void InputMapper::Handle(const SDL_Event& e, glm::ivec2 windowSize) {
    const float height = float(windowSize.y);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; their fingers are handled below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _mouseDown)
                break;
            // This flag pairs the phases of finger 0: Moved and Ended go out only between a Began
            // and its end.
            _mouseDown = true;
            // SDL counts y from the top, so y = 100 in a window 720 high becomes 620.
            _mousePosition = {float(e.button.x), height - float(e.button.y)};
            Touch(engine::TouchPhase::Began, _mousePosition, 0);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            _mousePosition = {float(e.motion.x), height - float(e.motion.y)};
            Touch(engine::TouchPhase::Moved, _mousePosition, 0);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown)
                break;
            _mouseDown = false;
            _mousePosition = {float(e.button.x), height - float(e.button.y)};
            Touch(engine::TouchPhase::Ended, _mousePosition, 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window, not as pixels like the mouse:
            // (0.5, 0.25) in 800 x 600 becomes (400, 450).
            const glm::vec2 p{e.tfinger.x * float(windowSize.x), (1.0f - e.tfinger.y) * height};
            auto it = _fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // SDL's finger ids are arbitrary, so each new finger gets the next small number,
                // from 1 on because 0 is the mouse. A number is not reused after the finger lifts.
                if (it == _fingers.end()) it = _fingers.emplace(e.tfinger.fingerId, _nextFinger++).first;
                Touch(engine::TouchPhase::Began, p, it->second);
            } else if (it != _fingers.end()) {
                // Copied out first, because the erase below invalidates the iterator.
                const int finger = it->second;
                if (e.type == SDL_FINGERUP) _fingers.erase(it);
                Touch(e.type == SDL_FINGERUP ? engine::TouchPhase::Ended : engine::TouchPhase::Moved, p,
                      finger);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const int d = DirectionOfKey(e.key.keysym.scancode);
            if (d < 0) break;
            // The low 4 bits hold the direction, the next 4 the source and the rest the scancode;
            // D (scancode 7, RIGHT = 1) becomes 0x701. With the scancode included, W and the up
            // arrow are separate entries, so releasing one while the other is held keeps the
            // direction.
            const int code = (KEY_SOURCE << 4 | d) + (int(e.key.keysym.scancode) << 8);
            if (e.type == SDL_KEYDOWN)
                _digital.insert(code);
            else
                _digital.erase(code);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never come back as key-ups.
                std::erase_if(_digital, [](int code) { return ((code >> 4) & 0xF) == KEY_SOURCE; });
                // The button may be released over another window, so the touch ends here at its
                // last known position. A button-up that still arrives is ignored, as the flag is
                // already false.
                if (_mouseDown) {
                    _mouseDown = false;
                    Touch(engine::TouchPhase::Ended, _mousePosition, 0);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index; in the removal, axis and button events it
            // is the instance id that keys `_controllers`.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto it = _controllers.find(e.caxis.which);
            if (it == _controllers.end()) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stick.x = Axis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                it->second.stick.y = -Axis(e.caxis.value);  // SDL: y down
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int d = -1;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    d = LEFT;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    d = RIGHT;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    d = UP;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    d = DOWN;
                    break;
                default:
                    break;
            }
            if (d < 0) break;
            // The same layout as for keys, with the controller's instance id in the upper bits:
            // RIGHT on controller 2 is 0x211. CloseController relies on this to find one pad's
            // buttons.
            const int code = (PAD_SOURCE << 4 | d) + (int(e.cbutton.which) << 8);
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                _digital.insert(code);
            else
                _digital.erase(code);
            break;
        }
        default:
            break;
    }
}

// Opposite directions cancel, so LEFT with RIGHT gives x = 0, while UP with RIGHT gives (1, 1),
// shortened to about (0.71, 0.71). Of several pads the one pushed furthest past its dead zone
// counts. When the analog and digital lengths are equal, the digital value is used.
glm::vec2 InputMapper::Stick() const {
    bool held[4] = {false, false, false, false};
    for (int code : _digital) held[code & 0xF] = true;
    glm::vec2 digital{float(held[RIGHT]) - float(held[LEFT]), float(held[UP]) - float(held[DOWN])};
    if (glm::length(digital) > 1.0f) digital = glm::normalize(digital);
    glm::vec2 analog{0.0f};
    for (const auto& [id, pad] : _controllers) {
        const glm::vec2 v = ApplyDeadZone(pad.stick);
        if (glm::length(v) > glm::length(analog)) analog = v;
    }
    return glm::length(analog) > glm::length(digital) ? analog : digital;
}

void InputMapper::EndEvents() {
    const glm::vec2 stick = Stick();
    // The last reported value starts at zero, so nothing goes out until the stick first leaves its
    // rest position; the return to rest is reported as a change too.
    if (stick == _reported) return;
    _reported = stick;
    if (_output.onStick) _output.onStick(stick);
}

void InputMapper::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        engine::log::Warning("front-end: cannot open game controller {} ({})", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (_controllers.count(id)) {
        SDL_GameControllerClose(c);  // already open: the open above only added a reference
        return;
    }
    _controllers[id] = Pad{c};
    engine::log::Info("front-end: game controller \"{}\" connected",
                      SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
}

void InputMapper::CloseController(SDL_JoystickID id) {
    auto it = _controllers.find(id);
    if (it == _controllers.end()) return;
    SDL_GameControllerClose(it->second.controller);
    _controllers.erase(it);
    // Drops the directions this pad still held, so that none stays in the set after the pad is
    // gone. Keys and other pads share the set and keep their entries.
    std::erase_if(_digital,
                  [id](int code) { return ((code >> 4) & 0xF) == PAD_SOURCE && (code >> 8) == int(id); });
}

bool InputMapper::Rumble(HapticPulse pulse) {
    const RumbleStrength s = RumbleFor(pulse);
    bool any = false;
    // SDL returns 0 on success. The loop does not stop there, so each open pad gets the pulse, and
    // one that can rumble is enough for true.
    for (auto& [id, pad] : _controllers)
        if (SDL_GameControllerRumble(pad.controller, s.low, s.high, s.millis) == 0) any = true;
    return any;
}

}  // namespace frontend
