// Builds one mesh out of simple parts, each placed by a matrix and coloured in its vertices: rounded
// boxes (bevelled edges with smooth normals), cylinders, spheres, capsules between two points, rings and
// flat quads. A model's furniture becomes one mesh (one draw call); a character's limb one part.
//
// Low-poly on purpose (software GL pays per triangle): the segment counts are the few a piece needs to
// read as round at phone size. Triangles are wound counter-clockwise seen from outside.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "Meshes.h"

namespace frontend {

class MeshBuilder {
  public:
    // A box of `size` centred at `at`'s origin whose edges are bevelled by `bevel` metres (0: sharp).
    MeshBuilder& RoundedBox(const glm::mat4& at, glm::vec3 size, float bevel, std::uint32_t colour);
    // Along local y, centred; `segments` around. Caps on both ends unless `open`.
    MeshBuilder& Cylinder(const glm::mat4& at, float diameter, float height, std::uint32_t colour,
                          int segments = 12, bool open = false);
    // A cone-like frustum along local y from the bottom diameter to the top one, centred.
    MeshBuilder& Frustum(const glm::mat4& at, float bottomDiameter, float topDiameter, float height,
                         std::uint32_t colour, int segments = 12);
    // An ellipsoid of `size` (diameters), centred.
    MeshBuilder& Sphere(const glm::mat4& at, glm::vec3 size, std::uint32_t colour, int segments = 10,
                        int rings = 6);
    // A capsule of `radius` from point a to point b (in `at`'s space).
    MeshBuilder& Capsule(const glm::mat4& at, glm::vec3 a, glm::vec3 b, float radius, std::uint32_t colour,
                         int segments = 8);
    // A torus around local y: the ring's radius and its tube's.
    MeshBuilder& Torus(const glm::mat4& at, float radius, float tube, std::uint32_t colour, int segments = 16,
                       int sides = 6);
    // A flat ring (or a part of one) on local y = 0, facing +y: from turn `from` to turn `to` (0..1,
    // clockwise seen from above, 0 at local +z).
    MeshBuilder& Annulus(const glm::mat4& at, float outer, float inner, float from, float to,
                         std::uint32_t colour);
    // A flat quad of size x by z on local y = 0, facing +y.
    MeshBuilder& Quad(const glm::mat4& at, glm::vec2 size, std::uint32_t colour);

    const MeshData& Data() const { return _mesh; }
    MeshData Take() { return std::move(_mesh); }
    std::uint32_t TriangleCount() const { return static_cast<std::uint32_t>(_mesh.indices.size() / 3); }

  private:
    std::uint16_t Vertex(const glm::mat4& at, glm::vec3 p, glm::vec3 n, std::uint32_t colour);
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);

    MeshData _mesh;
};

// A matrix helper for placing parts: translation, then rotation (degrees about x, y, z in that order).
glm::mat4 Place(glm::vec3 position, glm::vec3 degrees = glm::vec3(0.0f));

}  // namespace frontend
