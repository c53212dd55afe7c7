/*
 * Builds the basic shapes as unit meshes around the origin, works out how to scale them to a
 * wanted size, and keeps meshes under numeric ids. Each builder adds vertices with outward
 * normals, and AddTriangle derives the winding from those. The capsule is special: its vertices
 * are marked +1 or -1 by half, and ScalingFor supplies the distance that goes with the mark, so
 * one mesh serves every ratio of length to width with round ends.
 */
#include "Meshes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace frontend {
namespace {

constexpr int SEGMENTS = 16;      // around the y axis
constexpr int SPHERE_RINGS = 10;  // pole to pole
constexpr int CAP_RINGS = 4;      // pole to equator of one capsule half

// Adds triangle (a, b, c) wound so that its face normal agrees with its vertex normals; triangles of no
// area are left out (the poles of a sphere grid). `stretch` separates the capsule halves for the test,
// so the capsule's side band (flat in the unit mesh) gets its winding too.
void AddTriangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, float stretch = 0.0f) {
    // The shift serves only this test; the stored positions stay unstretched.
    auto pos = [&](std::uint16_t i) {
        const MeshVertex& v = m.vertices[i];
        return v.position + glm::vec3(0.0f, v.capSide * stretch, 0.0f);
    };
    const glm::vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
    if (glm::length(face) < 1e-7f) return;
    const glm::vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the quad's outline in either direction, because it is split along the
// diagonal from a to c.
void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d,
             float stretch = 0.0f) {
    AddTriangle(m, a, b, c, stretch);
    AddTriangle(m, a, c, d, stretch);
}

std::uint16_t AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, float capSide = 0.0f) {
    m.vertices.push_back({p, glm::normalize(n), capSide});
    // Indices have 16 bits, so a mesh can address at most 65,536 vertices.
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

MeshData Box() {
    MeshData m;
    // For each face: its normal and two axes spanning it.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Every face gets four vertices of its own, 24 in all, because a corner shared by three faces
    // could hold only one normal and the edges would shade as if rounded.
    for (const auto& f : faces) {
        const glm::vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
        const auto a = AddVertex(m, c - u - v, f[0]);
        const auto b = AddVertex(m, c + u - v, f[0]);
        const auto d = AddVertex(m, c + u + v, f[0]);
        const auto e = AddVertex(m, c - u + v, f[0]);
        AddQuad(m, a, b, d, e);
    }
    return m;
}

// Rows of a sphere grid from the north pole down; each row has SEGMENTS + 1 vertices (the seam doubled).
void SphereRows(MeshData& m, const std::vector<std::pair<float, float>>& rows, float stretch) {
    // Each row pairs an angle from the north pole with the half its vertices belong to.
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    for (const auto& [theta, capSide] : rows) {
        for (int j = 0; j <= SEGMENTS; ++j) {
            const float phi = glm::two_pi<float>() * float(j) / float(SEGMENTS);
            // On a sphere around the origin the unit direction is also the normal; half of it is
            // the position, for a diameter of 1.
            const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi)};
            AddVertex(m, n * 0.5f, n, capSide);
        }
    }
    const int stride = SEGMENTS + 1;
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (int j = 0; j < SEGMENTS; ++j) {
            const auto i0 = static_cast<std::uint16_t>(first + r * stride + j);
            const auto i1 = static_cast<std::uint16_t>(i0 + stride);
            AddQuad(m, i0, i1, static_cast<std::uint16_t>(i1 + 1), static_cast<std::uint16_t>(i0 + 1),
                    stretch);
        }
}

MeshData Sphere() {
    MeshData m;
    std::vector<std::pair<float, float>> rows;
    // Eleven rows of 17 vertices; the cells at the two poles keep one triangle each, which leaves
    // 288.
    for (int i = 0; i <= SPHERE_RINGS; ++i)
        rows.emplace_back(glm::pi<float>() * float(i) / SPHERE_RINGS, 0.0f);
    SphereRows(m, rows, 0.0f);
    return m;
}

MeshData Capsule() {
    MeshData m;
    std::vector<std::pair<float, float>> rows;
    // The equator occurs twice, as the last row here with +1 and the first row below with -1. The
    // two coincide in the unit mesh, and without the stretch their band would count as having no
    // area and be dropped.
    for (int i = 0; i <= CAP_RINGS; ++i)
        rows.emplace_back(glm::half_pi<float>() * float(i) / CAP_RINGS, 1.0f);
    for (int i = 0; i <= CAP_RINGS; ++i)
        rows.emplace_back(glm::half_pi<float>() * (1.0f + float(i) / CAP_RINGS), -1.0f);
    // The band between the two equator rows is the capsule's straight side.
    SphereRows(m, rows, 0.5f);
    return m;
}

MeshData Cylinder() {
    MeshData m;
    for (int j = 0; j < SEGMENTS; ++j) {
        const float a0 = glm::two_pi<float>() * float(j) / SEGMENTS;
        const float a1 = glm::two_pi<float>() * float(j + 1) / SEGMENTS;
        const glm::vec3 d0{std::cos(a0), 0.0f, std::sin(a0)}, d1{std::cos(a1), 0.0f, std::sin(a1)};
        const glm::vec3 up{0.0f, 0.5f, 0.0f};
        const auto a = AddVertex(m, d0 * 0.5f - up, d0);
        const auto b = AddVertex(m, d1 * 0.5f - up, d1);
        const auto c = AddVertex(m, d1 * 0.5f + up, d1);
        const auto d = AddVertex(m, d0 * 0.5f + up, d0);
        AddQuad(m, a, b, c, d);
        // The caps repeat the rim with vertical normals to keep the edge hard. Each segment adds
        // 10 vertices and 4 triangles, 160 and 64 in all.
        for (float side : {1.0f, -1.0f}) {
            const glm::vec3 n{0.0f, side, 0.0f};
            const auto centre = AddVertex(m, up * side, n);
            const auto e0 = AddVertex(m, d0 * 0.5f + up * side, n);
            const auto e1 = AddVertex(m, d1 * 0.5f + up * side, n);
            AddTriangle(m, centre, e0, e1);
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    const glm::vec3 n{0.0f, 1.0f, 0.0f};
    const auto a = AddVertex(m, {-0.5f, 0.0f, -0.5f}, n);
    const auto b = AddVertex(m, {0.5f, 0.0f, -0.5f}, n);
    const auto c = AddVertex(m, {0.5f, 0.0f, 0.5f}, n);
    const auto d = AddVertex(m, {-0.5f, 0.0f, 0.5f}, n);
    // In this order the corners face -y, so AddTriangle swaps them; the plane can be seen from
    // above only if back faces are culled.
    AddQuad(m, a, b, c, d);
    return m;
}

}  // namespace

MeshData BuildMesh(Shape shape) {
    switch (shape) {
        case Shape::Box:
            return Box();
        case Shape::Sphere:
            return Sphere();
        case Shape::Capsule:
            return Capsule();
        case Shape::Cylinder:
            return Cylinder();
        case Shape::Plane:
            return Plane();
    }
    // Reached by a value that matches no case, which thus still gets a drawable mesh.
    return Box();
}

ShapeScaling ScalingFor(Shape shape, const glm::vec3& size) {
    ShapeScaling s;
    if (shape == Shape::Capsule) {
        // The width also scales y, so that the caps stay round seen from the front; size.y affects
        // only the offset.
        const float diameter = std::max(size.x, 0.0f);
        s.scale = {diameter, diameter, std::max(size.z, 0.0f)};
        // Size (1, 3, 1) gives an offset of 1: each half moves by 1, and 1 + 2 x 1 makes the
        // height of 3. A height below the diameter gives 0, and the capsule is then a ball as tall
        // as it is wide.
        s.capOffset = std::max(0.5f * (size.y - diameter), 0.0f);
    } else {
        s.scale = size;
    }
    return s;
}

std::uint32_t MeshLibrary::Add(MeshData mesh) {
    _meshes.push_back(std::move(mesh));
    // The size after the push is the id, so the first mesh gets 1 and 0 stays free to mean no
    // mesh.
    return static_cast<std::uint32_t>(_meshes.size());
}

const MeshData* MeshLibrary::Find(std::uint32_t id) const {
    // After three additions, ids 1 to 3 are found at positions 0 to 2, while 0 and 4 give null,
    // which callers must check for.
    if (id == 0 || id > _meshes.size()) return nullptr;
    return &_meshes[id - 1];
}

MeshLibrary& SharedMeshes() {
    // Built on the first call and shared by all callers, so an id from one caller's Add works in
    // another's Find.
    static MeshLibrary library;
    return library;
}

}  // namespace frontend
