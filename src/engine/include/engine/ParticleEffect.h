// A particle effect: a template of little coloured quads thrown from the object's position. A burst of
// `_burst` at its first frame after it is enabled, then `_rate` a second for `_duration` seconds (0: as long
// as it is enabled). Each particle lives `_life` seconds (less up to `_lifeJitter` of it), leaves at `_speed`
// m/s (less up to `_speedJitter` of it) within `_spread` degrees of `_direction`, falls with `_gravity`
// (m/s^2; negative rises), slows with `_drag` (1/s), grows from `_size` to `_endSize` metres, spins up
// to `_spin` degrees a second, takes one of `_colors` at random and fades out when `_fade`. With
// `_destroyWhenDone` the object destroys itself once it has stopped emitting and its particles are gone
// (or, told by SetDeactivateWhenDone, deactivates itself instead, for a pool to enable it again: enabling
// starts the effect over).
//
// The particles belong to the Particles system (they outlive the object), which moves and draws them.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {

template <class T>
class RecordType;

class ParticleEffect : public Component {
  public:
    static void Reflect(RecordType<ParticleEffect>& t);

    int Burst() const { return _burst; }
    float Rate() const { return _rate; }
    float Duration() const { return _duration; }
    float Life() const { return _life; }
    float LifeJitter() const { return _lifeJitter; }
    float Speed() const { return _speed; }
    float SpeedJitter() const { return _speedJitter; }
    const glm::vec3& Direction() const { return _direction; }
    float Spread() const { return _spread; }
    float Gravity() const { return _gravity; }
    float Drag() const { return _drag; }
    float Size() const { return _size; }
    float EndSize() const { return _endSize; }
    float Spin() const { return _spin; }
    float EmitRadius() const { return _emitRadius; }
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    bool Fade() const { return _fade; }
    bool Round() const { return _round; }
    bool DestroyWhenDone() const { return _destroyWhenDone; }
    // An effect that destroys itself when done deactivates its object instead (a pool keeps it).
    void SetDeactivateWhenDone(bool deactivate) { _deactivateWhenDone = deactivate; }

    // Particles this effect has emitted since it was last enabled.
    int Emitted() const { return _emitted; }
    bool Emitting() const;

    // For effects made in code.
    void Set(int burst, float rate, float duration, float life, float speed, float gravity,
             std::vector<glm::vec4> colors);

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    void Emit(int count);

    int _burst = 10;
    float _rate = 0.0f;         // particles a second
    float _duration = 0.0f;     // seconds of `_rate`; 0: while enabled
    float _life = 1.0f;         // seconds, > 0
    float _lifeJitter = 0.0f;   // 0..1
    float _speed = 2.0f;        // m/s
    float _speedJitter = 0.0f;  // 0..1
    glm::vec3 _direction{0.0f, 1.0f, 0.0f};
    float _spread = 30.0f;     // degrees, 0..180
    float _gravity = 9.81f;    // m/s^2 downwards
    float _drag = 0.0f;        // 1/s
    float _size = 0.1f;        // metres
    float _endSize = 0.1f;     // metres
    float _spin = 0.0f;        // degrees a second, at most
    float _emitRadius = 0.0f;  // metres: particles start within a disc this wide around the object
    std::vector<glm::vec4> _colors{glm::vec4(1.0f)};
    bool _fade = true;
    bool _round = false;  // discs instead of squares
    bool _destroyWhenDone = false;
    bool _deactivateWhenDone = false;  // set by code, not a designer field: done means inactive

    Ticks _enabledAt = 0;  // game tick it was enabled at
    float _carry = 0.0f;   // fractional particles owed by `_rate`
    int _emitted = 0;
    bool _burstDue = false;
};

}  // namespace engine
