// Low-poly unit meshes for the five shapes, built on the CPU (Renderer uploads them once).
//
// Every mesh is centred on the origin with unit extents (see Shape in DrawList.h); ShapeScaling turns a
// DrawItem's size into the per-vertex scale the vertex shader applies. The capsule is a sphere cut at
// its equator: vertices of the upper half carry capSide +1, the lower half -1, and the shader pushes
// them apart by capOffset, so the caps stay round at any height. Triangles are wound counter-clockwise
// seen from outside in a right-handed frame (see Camera.h for what the view does to that).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "DrawList.h"

namespace frontend {

struct MeshVertex {
    glm::vec3 position;  // unit mesh, metres
    glm::vec3 normal;    // unit length
    float capSide;       // capsule: +1 upper half, -1 lower half; 0 for other shapes
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

MeshData BuildMesh(Shape shape);

struct ShapeScaling {
    glm::vec3 scale{1.0f};   // multiplies MeshVertex::position
    float capOffset = 0.0f;  // metres each capsule half moves along y (capSide * capOffset)
};
ShapeScaling ScalingFor(Shape shape, const glm::vec3& size);

// The position a vertex ends up at before the model matrix (what the vertex shader computes).
inline glm::vec3 ScaledPosition(const MeshVertex& v, const ShapeScaling& s) {
    return v.position * s.scale + glm::vec3(0.0f, v.capSide * s.capOffset, 0.0f);
}

}  // namespace frontend
