// Draws a FrameDrawList's 3D part with OpenGL 3.3: the low-poly shape meshes with one lit shader
// (a sun light plus sky/ground ambient), a fading 1 m grid on the ground plane, and blended shapes
// (alpha < 1) after the opaque ones, farthest first.
//
// Needs the Window's GL context current from Init to destruction.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

#include "DrawList.h"
#include "Meshes.h"

namespace frontend {

class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with `error` (the shader log) on failure.
    bool Init(std::string& error);
    // Clears the frame and draws the items and the grid into a viewport of `drawableSize` pixels.
    void Draw(const FrameDrawList& list, glm::ivec2 drawableSize);

    int LastDrawCalls() const { return _drawCalls; }

    // Where the light comes from (unit vector towards the sun), world space.
    static constexpr glm::vec3 LIGHT_DIRECTION{-0.35f, 0.85f, -0.4f};

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    static Mesh Upload(const MeshData& data);
    // The shape's mesh, or the library mesh the item names (uploaded on first use); null for an unknown id.
    const Mesh* MeshFor(const frontend::DrawItem& item);
    void DrawItem(const frontend::DrawItem& item);
    void DrawGrid(const ViewPose& camera, const glm::mat4& viewProjection);

    unsigned _litProgram = 0, _lineProgram = 0;
    std::array<Mesh, SHAPE_COUNT> _meshes{};
    std::vector<Mesh> _library;  // SharedMeshes() by id - 1, uploaded so far (empty Mesh: nothing to draw)
    unsigned _gridVao = 0, _gridVbo = 0;
    int _gridVertexCount = 0;
    int _drawCalls = 0;
    // Uniform locations of the lit program.
    int _uModel = -1, _uViewProjection = -1, _uNormalMatrix = -1, _uScale = -1, _uCapOffset = -1,
        _uColor = -1, _uLight = -1;
    int _uLineViewProjection = -1, _uLineColor = -1, _uLineCentre = -1, _uLineRadius = -1;
};

}  // namespace frontend
