// On-screen stick: turns a drag on the screen into the gamepad's left-stick value (logic only; the
// front-end draws it from StartPosition() and KnobOffset()).
//
// A pointer going down inside the stick's area fixes the start position; while it is held, the stick
// value is (pointer - start) / movementRange, scaled back onto the unit circle when longer than 1; the
// pointer going up writes zero. Values are written with InputSystem::QueueLeftStick, so they reach the
// actions in the same input phase as every other source.
//
// The pointer comes either from the UI (PointerDown / Drag / PointerUp, in screen pixels) or, with
// FollowPrimaryTouch(true), from the touch screen: a primary touch that begins inside the area grabs the
// stick, its moves drag it, its lift releases it.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

namespace engine {

class OnScreenStick {
  public:
    explicit OnScreenStick(float movementRange = 50.0f);
    ~OnScreenStick();  // stops following touches; a held stick writes zero
    OnScreenStick(const OnScreenStick&) = delete;
    OnScreenStick& operator=(const OnScreenStick&) = delete;

    // Pixels of drag that give a full stick value; must be above zero (anything else is refused with a
    // warning and the old range stays).
    void SetMovementRange(float pixels);
    float MovementRange() const { return _movementRange; }

    // Where a pointer may grab the stick: screen pixels, `min` inclusive, `max` exclusive. Unset: the
    // whole screen.
    void SetArea(glm::vec2 min, glm::vec2 max) { _area = Area{min, max}; }
    void ClearArea() { _area.reset(); }
    bool InArea(glm::vec2 pixelPosition) const;

    // Returns whether the stick was grabbed (pointer inside the area, stick not already held).
    bool PointerDown(glm::vec2 pixelPosition);
    void Drag(glm::vec2 pixelPosition);
    void PointerUp();

    void FollowPrimaryTouch(bool follow);

    bool IsHeld() const { return _held; }
    glm::vec2 StartPosition() const { return _start; }                // pixels
    glm::vec2 Value() const { return _value; }                        // last value written, length <= 1
    glm::vec2 KnobOffset() const { return _value * _movementRange; }  // pixels from the start position

  private:
    struct Area {
        glm::vec2 min, max;
    };
    void Write(glm::vec2 value);

    float _movementRange;  // pixels, > 0
    std::optional<Area> _area;
    bool _held = false;
    glm::vec2 _start{0.0f};
    glm::vec2 _value{0.0f};
    std::uint64_t _listener = 0;  // touch listener id, 0 when not following
    int _finger = -1;             // finger holding the stick when following touches
};

}  // namespace engine
