/*
 * Spawns particles for a game object over time: a burst on the first frame after enabling, then a
 * steady stream while the emission period lasts. Enabling records the clock tick and resets the
 * counters that the per-frame code works from. The particles themselves live in the engine's
 * Particles system, which reads this component's settings as it spawns them. When emission is
 * over, the object can be deactivated or destroyed.
 */
#include "engine/ParticleEffect.h"
#include "engine/Time.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Transform.h"

namespace engine {

void ParticleEffect::Reflect(RecordType<ParticleEffect>& t) {
    t.Field("_burst", &ParticleEffect::_burst)
        .Min(0)
        .Field("_rate", &ParticleEffect::_rate)
        .Min(0.0f)
        .Field("_duration", &ParticleEffect::_duration)
        .Min(0.0f)
        .Field("_life", &ParticleEffect::_life)
        .Above(0.0f)
        .Field("_lifeJitter", &ParticleEffect::_lifeJitter)
        .Min(0.0f)
        .Max(1.0f)
        .Field("_speed", &ParticleEffect::_speed)
        .Min(0.0f)
        .Field("_speedJitter", &ParticleEffect::_speedJitter)
        .Min(0.0f)
        .Max(1.0f)
        .Field("_direction", &ParticleEffect::_direction)
        .Field("_spread", &ParticleEffect::_spread)
        .Min(0.0f)
        .Max(180.0f)
        .Field("_gravity", &ParticleEffect::_gravity)
        .Field("_drag", &ParticleEffect::_drag)
        .Min(0.0f)
        .Field("_size", &ParticleEffect::_size)
        .Min(0.0f)
        .Field("_endSize", &ParticleEffect::_endSize)
        .Min(0.0f)
        .Field("_spin", &ParticleEffect::_spin)
        .Min(0.0f)
        .Field("_emitRadius", &ParticleEffect::_emitRadius)
        .Min(0.0f)
        .Field("_colors", &ParticleEffect::_colors)
        .Field("_fade", &ParticleEffect::_fade)
        .Field("_round", &ParticleEffect::_round)
        .Field("_destroyWhenDone", &ParticleEffect::_destroyWhenDone);
}

void ParticleEffect::Set(int burst, float rate, float duration, float life, float speed, float gravity,
                         std::vector<glm::vec4> colors) {
    _burst = burst;
    _rate = rate;
    _duration = duration;
    _life = life;
    _speed = speed;
    _gravity = gravity;
    _colors = std::move(colors);
}

// A rate of zero leaves only the burst; a duration of zero or less never runs out.
bool ParticleEffect::Emitting() const {
    if (_rate <= 0.0f) return false;
    // The frames of the `_duration` ticks after the one it was enabled in.
    const Ticks since = GetGameObject().GetEngine().GetClock().tick - _enabledAt;
    return _duration <= 0.0f || since <= Time::TicksFor(_duration);
}

void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    auto* particles = GetGameObject().GetEngine().FindSystem<Particles>();
    if (!particles) return;
    // Adds what was really spawned, which is below `count` when the system is nearly full.
    _emitted += particles->Emit(*this, GetTransform().Position(), count, GetGameObject().SceneId());
}

// Each enable starts the effect over, so a reused object bursts again.
void ParticleEffect::OnEnable() {
    _enabledAt = GetGameObject().GetEngine().GetClock().tick;
    _carry = 0.0f;
    _emitted = 0;
    _burstDue = true;  // at the first frame: an instantiated effect is placed after it is enabled
}

void ParticleEffect::OnFrame() {
    Engine& engine = GetGameObject().GetEngine();
    if (_burstDue) {
        _burstDue = false;
        Emit(_burst);
    }
    if (Emitting()) {
        // Fractions carry over, so low rates still emit: at rate 10 and 0.25 s per frame, 2.5
        // emits 2 and keeps 0.5, then 3.0 emits 3.
        _carry += _rate * static_cast<float>(engine.GetClock().ticksThisFrame * Clock::TICK_SECONDS);
        const int whole = static_cast<int>(_carry);
        _carry -= static_cast<float>(whole);
        Emit(whole);
    } else if (_destroyWhenDone) {
        // Life jitter only shortens lives, so `_life` is the longest wait: duration 2 and life 1
        // give 3 seconds' worth of ticks from enabling.
        const Ticks done =
            _enabledAt + Time::TicksFor(static_cast<double>(_duration) + static_cast<double>(_life));
        if (engine.GetClock().tick < done) return;
        if (_deactivateWhenDone)
            GetGameObject().SetActive(false);
        else
            engine.Destroy(GetGameObject());
    }
}

}  // namespace engine
