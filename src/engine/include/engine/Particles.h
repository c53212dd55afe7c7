// The world's particles: simulated on the CPU after the frame hooks (ParticleEffect components emit
// in theirs), in game time, so a paused game holds them still. Fixed capacity (MAX_PARTICLES): an
// emission beyond it is dropped. A scene's particles go with its unloading.
//
// Its own random source (seeded from the engine's seed) keeps effects from changing the game's draws.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Random.h"

namespace engine {

class Engine;
class ParticleEffect;

struct Particle {
    glm::vec3 position{0.0f};           // world metres
    glm::vec3 velocity{0.0f};           // m/s
    glm::vec4 color{1.0f};              // RGBA 0..1 at birth
    float age = 0.0f, life = 1.0f;      // seconds
    float size = 0.1f, endSize = 0.1f;  // metres
    float gravity = 0.0f, drag = 0.0f;
    float angle = 0.0f, spin = 0.0f;  // radians, radians a second
    bool fade = true, round = false;
    int scene = 0;

    // Drawn colour and size now.
    glm::vec4 ColorNow() const;
    float SizeNow() const;
};

class Particles final : public EngineSystem {
  public:
    static constexpr size_t MAX_PARTICLES = 20000;

    explicit Particles(Engine& engine);

    // `count` particles of `effect` from `origin`, in `scene`. Returns how many fit.
    int Emit(const ParticleEffect& effect, const glm::vec3& origin, int count, int scene);
    // Advances every particle by `dt` seconds and drops the ones past their life.
    void Simulate(float dt);

    const std::vector<Particle>& Live() const { return _live; }
    size_t Count() const { return _live.size(); }
    void Clear() { _live.clear(); }

    void OnAfterFrameHooks(float dt) override;
    void OnSceneUnloading(int sceneId) override;

  private:
    Engine& _engine;
    Random _random;
    std::vector<Particle> _live;
};

}  // namespace engine
