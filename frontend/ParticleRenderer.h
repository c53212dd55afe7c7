// Draws a frame's particles (FrameDrawList::particles) in one instanced draw call: camera-facing quads,
// blended over the scene and tested against its depth without writing it. The shaders are written in
// the common part of GLSL 3.30 and GLSL ES 3.00, so the same source serves the WebGL 2 build; only the
// version line differs (the platform's, from ShaderSource.h).
//
// GatherParticles copies the engine's live particles into a draw list.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "DrawList.h"

namespace engine {
class Engine;
}

namespace frontend {

// Appends every live particle of the engine's Particles system to `list.particles`.
void GatherParticles(engine::Engine& engine, FrameDrawList& list);

class ParticleRenderer {
  public:
    // The shaders without their version line (the platform's, ShaderSource.h, goes first).
    static const char* VertexShaderBody();
    static const char* FragmentShaderBody();

    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(std::string& error);
    // Draws `list.particles` with `list.camera` into a viewport of `drawableSize` pixels.
    void Draw(const FrameDrawList& list, glm::ivec2 drawableSize);
    int LastDrawCalls() const { return _drawCalls; }

  private:
    unsigned _program = 0, _vao = 0, _cornerVbo = 0, _instanceVbo = 0;
    size_t _capacity = 0;  // instances the instance buffer holds
    int _uViewProjection = -1, _uRight = -1, _uUp = -1;
    int _drawCalls = 0;
};

}  // namespace frontend
