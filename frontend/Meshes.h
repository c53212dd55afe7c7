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
    glm::vec3 position;     // unit mesh, metres
    glm::vec3 normal;       // unit length
    float capSide;          // capsule: +1 upper half, -1 lower half; 0 for other shapes
    glm::vec3 color{1.0f};  // RGB 0..1 as authored (like DrawItem::color), multiplied by the item's colour;
                            // white for the shapes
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

// Meshes built once on the CPU and drawn by id (DrawItem::mesh): the models' parts and furniture, with
// their colours in the vertices. Ids start at 1 and stay valid for the whole run; a mesh never changes
// once added, so the renderer uploads each id once, the first time it draws it.
class MeshLibrary {
  public:
    std::uint32_t Add(MeshData mesh);
    const MeshData* Find(std::uint32_t id) const;  // null for 0 or an unknown id
    std::uint32_t Count() const { return static_cast<std::uint32_t>(_meshes.size()); }

  private:
    std::vector<MeshData> _meshes;  // id - 1
};

// The process's one library, shared by whoever builds meshes and the renderer that draws them.
MeshLibrary& SharedMeshes();

// The position a vertex ends up at before the model matrix (what the vertex shader computes).
inline glm::vec3 ScaledPosition(const MeshVertex& v, const ShapeScaling& s) {
    return v.position * s.scale + glm::vec3(0.0f, v.capSide * s.capOffset, 0.0f);
}

}  // namespace frontend
