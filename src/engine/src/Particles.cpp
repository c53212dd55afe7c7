/*
 * Holds the live particles of all effects in one capped list, ages and moves them, and drops them
 * when their life ends or their scene unloads. Spawning copies the effect's settings into each
 * particle, so later steps never go back to the effect. Colour and size are not stored per step
 * but worked out from age when asked for.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ParticleEffect.h"

namespace engine {

glm::vec4 Particle::ColorNow() const {
    glm::vec4 c = color;
    if (fade) {
        const float t = life > 0.0f ? age / life : 1.0f;
        // At t = 0.8 the alpha factor is 1 - 0.2 / 0.4 = 0.5.
        c.w *=
            t < 0.6f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.6f) / 0.4f);  // full, then out over the last 40%
    }
    return c;
}

float Particle::SizeNow() const {
    const float t = life > 0.0f ? std::min(1.0f, age / life) : 1.0f;
    return size + (endSize - size) * t;
}

Particles::Particles(Engine& engine)
    : _engine(engine), _random(engine.Options().seed ^ 0x9e3779b97f4a7c15ull) {
    // Emit never exceeds this capacity, so adding particles does not reallocate the list.
    _live.reserve(MAX_PARTICLES);
}

int Particles::Emit(const ParticleEffect& e, const glm::vec3& origin, int count, int scene) {
    const int room = static_cast<int>(MAX_PARTICLES - _live.size());
    count = std::clamp(count, 0, room);
    glm::vec3 axis = e.Direction();
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Two axes across `axis` for the spread cone.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper is chosen away from `axis`; a parallel one would give a zero cross product that
    // cannot be normalized.
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 v = glm::cross(axis, u);
    const float maxAngle = glm::radians(e.Spread());
    const auto& colors = e.Colors();
    for (int i = 0; i < count; ++i) {
        Particle p;
        const glm::vec2 disc = _random.InsideUnitCircle() * e.EmitRadius();
        p.position = origin + glm::vec3(disc.x, 0.0f, disc.y);
        // Uniform over the cone's cap: cos(theta) uniform between cos(maxAngle) and 1.
        const float cosT = 1.0f - _random.Value() * (1.0f - std::cos(maxAngle));
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = _random.Value() * 6.2831853f;
        const glm::vec3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
        // Jitter only slows: speed 4 with jitter 0.5 gives 2 to 4.
        p.velocity = dir * (e.Speed() * (1.0f - e.SpeedJitter() * _random.Value()));
        p.color = colors.empty()
                      ? glm::vec4(1.0f)
                      : colors[static_cast<size_t>(_random.Range(0, static_cast<int>(colors.size())))];
        p.life = e.Life() * (1.0f - e.LifeJitter() * _random.Value());
        p.size = e.Size();
        p.endSize = e.EndSize();
        p.gravity = e.Gravity();
        p.drag = e.Drag();
        p.angle = _random.Value() * 6.2831853f;
        p.spin = glm::radians(e.Spin()) * (_random.Value() * 2.0f - 1.0f);
        p.fade = e.Fade();
        p.round = e.Round();
        p.scene = scene;
        _live.push_back(p);
    }
    return count;
}

void Particles::Simulate(float dt) {
    if (dt <= 0.0f) return;
    size_t kept = 0;
    for (size_t i = 0; i < _live.size(); ++i) {
        Particle p = _live[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y -= p.gravity * dt;
        // The clamp stops strong drag from reversing the motion: drag 3 over 0.5 s would otherwise
        // scale by -0.5.
        if (p.drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        // Survivors slide down over expired entries in their old order; `kept` never passes `i`,
        // so no unread particle is overwritten.
        _live[kept++] = p;
    }
    _live.resize(kept);
}

void Particles::OnAfterFrameHooks(float dt) {
    Simulate(dt);
}

void Particles::OnSceneUnloading(int sceneId) {
    _live.erase(std::remove_if(_live.begin(), _live.end(),
                               [sceneId](const Particle& p) { return p.scene == sceneId; }),
                _live.end());
}

}  // namespace engine
