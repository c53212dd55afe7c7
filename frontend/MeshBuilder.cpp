/*
 * Turns parametric solids and flat pieces into one indexed triangle mesh. Each shape method works
 * out points and normals in its part's own space and passes them through Vertex, which applies the
 * part's matrix, stores the result and returns its index; Triangle then joins three such indices.
 * Because Triangle picks the winding from the stored normals, shape methods may list corners in
 * either order, but their normals must point outward. They only append to the shared arrays, so a
 * part never disturbs the indices of earlier ones, and they return the builder so that calls can
 * be chained.
 */
#include "MeshBuilder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "Palette.h"

namespace frontend {

// Each rotation is multiplied on the right, so a point is turned about z first, then y, then x,
// and moved last. With degrees (90, 0, 90) the point (1, 0, 0) goes to (0, 1, 0) by the z turn and
// then to (0, 0, 1) by the x turn.
glm::mat4 Place(glm::vec3 position, glm::vec3 degrees) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    if (degrees.x != 0.0f) m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
    if (degrees.y != 0.0f) m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
    if (degrees.z != 0.0f) m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
    return m;
}

std::uint16_t MeshBuilder::Vertex(const glm::mat4& at, glm::vec3 p, glm::vec3 n, std::uint32_t colour) {
    // The inverse transpose keeps normals perpendicular to surfaces that `at` scales unevenly,
    // where the plain matrix would tilt them. `at` must therefore be invertible: a scale of 0 on
    // an axis has no inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(at)));
    MeshVertex v{glm::vec3(at * glm::vec4(p, 1.0f)), glm::normalize(normalMatrix * n), 0.0f,
                 palette::Srgb(colour)};
    _mesh.vertices.push_back(v);
    // Indices have 16 bits, so one mesh can address at most 65,536 vertices over all its parts
    // together.
    return static_cast<std::uint16_t>(_mesh.vertices.size() - 1);
}

// Keeps the winding outward: the face normal must agree with the vertices' normals; slivers are dropped.
void MeshBuilder::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    // These references stay valid to the end because only the index array grows here.
    const auto& va = _mesh.vertices[a];
    const auto& vb = _mesh.vertices[b];
    const auto& vc = _mesh.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the area. Shape methods rely on this test instead of
    // special cases, for instance where a cone's tip or a sphere's pole makes corners coincide.
    // The vertices of a dropped triangle stay in the mesh.
    if (glm::length(face) < 1e-9f) return;
    // Positions and normals are both transformed already, so this also holds under a mirroring
    // matrix, which would turn a fixed corner order inside out.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
}

MeshBuilder& MeshBuilder::RoundedBox(const glm::mat4& at, glm::vec3 size, float bevel, std::uint32_t colour) {
    const glm::vec3 h = size * 0.5f;
    // A bevel over half the shortest side would make `inner` negative. At exactly half, `inner` is
    // 0 on that axis, the flat middle has no width and its triangles are dropped.
    const float r = std::clamp(bevel, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
    const glm::vec3 inner = h - glm::vec3(r);
    // Each face is a 3 x 3 grid: the flat middle and the bevel strips around it. A point of the grid on
    // the outer box moves onto the rounded surface: the nearest point of the inner box plus `r` along the
    // way out, so the bevels of neighbouring faces meet with the same position and normal.
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * side;
            // u and v do not change with `side`, so the same corner order runs opposite ways on
            // the two opposite faces; Triangle evens that out.
            const glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // The dot product with a unit axis picks out the half extent along it. For size (2, 1,
            // 1) and bevel 0.1 the +x face has hu = 0.5 and iu = 0.4, so `us` is -0.5, -0.4, 0.4,
            // 0.5.
            const float hu = glm::dot(h, u), hv = glm::dot(h, v);
            const float iu = glm::dot(inner, u), iv = glm::dot(inner, v);
            const float us[4] = {-hu, -iu, iu, hu}, vs[4] = {-hv, -iv, iv, hv};
            if (r <= 0.0f) {
                // A sharp box: one quad a face.
                std::uint16_t q[4];
                // The corners run round the face's edge, so the two triangles sharing the diagonal
                // from 0 to 2 cover it.
                const float cu[4] = {-hu, hu, hu, -hu}, cv[4] = {-hv, -hv, hv, hv};
                for (int k = 0; k < 4; ++k)
                    q[k] = Vertex(at, n * glm::dot(h, glm::abs(n)) + u * cu[k] + v * cv[k], n, colour);
                Triangle(q[0], q[1], q[2]);
                Triangle(q[0], q[2], q[3]);
                continue;
            }
            // Faces share no vertices: a bevelled box has 6 x 16 = 96 of them and up to 108
            // triangles, against 24 and 12 for a sharp one.
            std::uint16_t grid[4][4];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    // The absolute value keeps the half extent positive on the negative side,
                    // where `n` already carries the sign.
                    const glm::vec3 p = n * glm::dot(h, glm::abs(n)) + u * us[i] + v * vs[j];
                    // With the sizes above, the grid point (1, -0.5, -0.4) has the nearest inner
                    // point (0.9, -0.4, -0.4). The way out is (0.707, -0.707, 0), so the vertex
                    // lands at about (0.971, -0.471, -0.4). Each face thus carries its bevel
                    // halfway round, to 45 degrees, where the neighbour takes over.
                    const glm::vec3 c = glm::clamp(p, -inner, inner);
                    glm::vec3 out = p - c;
                    const float len = glm::length(out);
                    out = len > 1e-6f ? out / len : n;
                    grid[i][j] = Vertex(at, r > 0.0f ? c + out * r : p, r > 0.0f ? out : n, colour);
                }
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    Triangle(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]);
                    Triangle(grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]);
                }
        }
    return *this;
}

MeshBuilder& MeshBuilder::Frustum(const glm::mat4& at, float bottomDiameter, float topDiameter, float height,
                                  std::uint32_t colour, int segments) {
    const float rb = 0.5f * bottomDiameter, rt = 0.5f * topDiameter, hh = 0.5f * height;
    // How far the wall's normal leans up per unit outward. For diameters 2 and 1 and height 1 it
    // is 0.5: the normal (1, 0.5) is perpendicular to the wall's direction (-0.5, 1). The lower
    // bound on the height avoids a division by zero.
    const float slope = (rb - rt) / std::max(height, 1e-4f);
    std::uint16_t topCentre = Vertex(at, {0, hh, 0}, {0, 1, 0}, colour);
    std::uint16_t bottomCentre = Vertex(at, {0, -hh, 0}, {0, -1, 0}, colour);
    for (int j = 0; j < segments; ++j) {
        const float a0 = glm::two_pi<float>() * float(j) / float(segments);
        const float a1 = glm::two_pi<float>() * float(j + 1) / float(segments);
        const glm::vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0, slope, 0));
        const glm::vec3 n1 = glm::normalize(d1 + glm::vec3(0, slope, 0));
        // The wall has its own vertices, apart from the caps', so the rim stays a hard edge in the
        // shading while neighbouring segments get equal normals and look round.
        const auto a = Vertex(at, d0 * rb - glm::vec3(0, hh, 0), n0, colour);
        const auto b = Vertex(at, d1 * rb - glm::vec3(0, hh, 0), n1, colour);
        const auto c = Vertex(at, d1 * rt + glm::vec3(0, hh, 0), n1, colour);
        const auto d = Vertex(at, d0 * rt + glm::vec3(0, hh, 0), n0, colour);
        // For a cone with a top diameter of 0, c and d coincide and the second triangle is
        // dropped; with a bottom diameter of 0 it is the first.
        Triangle(a, b, c);
        Triangle(a, c, d);
        // A radius of 0 needs no cap. Otherwise the cap is a fan around the one centre vertex,
        // with fresh rim vertices that face straight up.
        if (rt > 0.0f)
            Triangle(topCentre, Vertex(at, d0 * rt + glm::vec3(0, hh, 0), {0, 1, 0}, colour),
                     Vertex(at, d1 * rt + glm::vec3(0, hh, 0), {0, 1, 0}, colour));
        if (rb > 0.0f)
            Triangle(bottomCentre, Vertex(at, d0 * rb - glm::vec3(0, hh, 0), {0, -1, 0}, colour),
                     Vertex(at, d1 * rb - glm::vec3(0, hh, 0), {0, -1, 0}, colour));
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(const glm::mat4& at, float diameter, float height, std::uint32_t colour,
                                   int segments, bool open) {
    // Equal diameters make the slope 0, so the frustum's normals are purely radial.
    if (!open) return Frustum(at, diameter, diameter, height, colour, segments);
    const float r = 0.5f * diameter, hh = 0.5f * height;
    // Only the outward wall is built, two triangles a segment; a tube that must show its inside
    // needs further geometry.
    for (int j = 0; j < segments; ++j) {
        const float a0 = glm::two_pi<float>() * float(j) / float(segments);
        const float a1 = glm::two_pi<float>() * float(j + 1) / float(segments);
        const glm::vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const auto a = Vertex(at, d0 * r - glm::vec3(0, hh, 0), d0, colour);
        const auto b = Vertex(at, d1 * r - glm::vec3(0, hh, 0), d1, colour);
        const auto c = Vertex(at, d1 * r + glm::vec3(0, hh, 0), d1, colour);
        const auto d = Vertex(at, d0 * r + glm::vec3(0, hh, 0), d0, colour);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(const glm::mat4& at, glm::vec3 size, std::uint32_t colour, int segments,
                                 int rings) {
    // The grid's indices count from here, because earlier parts may already fill the mesh.
    const auto first = static_cast<std::uint16_t>(_mesh.vertices.size());
    const glm::vec3 radii = size * 0.5f;
    for (int i = 0; i <= rings; ++i) {
        const float theta = glm::pi<float>() * float(i) / float(rings);
        // The last column repeats the first one's position, so the cells below can use the next
        // column without wrapping round.
        for (int j = 0; j <= segments; ++j) {
            const float phi = glm::two_pi<float>() * float(j) / float(segments);
            const glm::vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi)};
            // The normal of an ellipsoid point divides by the radii.
            Vertex(at, d * radii, d / glm::max(radii, glm::vec3(1e-4f)), colour);
        }
    }
    const int stride = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint16_t>(first + i * stride + j);
            const auto b = static_cast<std::uint16_t>(a + stride);
            // In the top row sin(theta) is 0 and all vertices coincide, so the second triangle of
            // each cell there is dropped.
            Triangle(a, b, static_cast<std::uint16_t>(b + 1));
            Triangle(a, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
        }
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(const glm::mat4& at, glm::vec3 a, glm::vec3 b, float radius,
                                  std::uint32_t colour, int segments) {
    // A sphere cut at its equator, the halves moved to the two ends; the band between them is the side.
    glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    // When a and b coincide there is no direction to take; any axis will do, since the result is a
    // sphere.
    axis = length > 1e-6f ? axis / length : glm::vec3(0, 1, 0);
    // The helper must not be parallel to the axis, or the cross product below would be zero and
    // could not be normalised. Nearly vertical axes therefore use x instead of y.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 other = glm::cross(axis, side);
    // Rows per quarter turn from pole to equator, in step with the segments around; 8 segments
    // give 2, hence 6 rows and 54 vertices.
    const int half = std::max(2, segments / 4);
    const auto first = static_cast<std::uint16_t>(_mesh.vertices.size());
    int rows = 0;
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i <= half; ++i) {
            // end 0: from b's pole down to its equator; end 1: from a's equator down to its pole.
            const float theta = glm::half_pi<float>() * (float(i) / float(half) + float(end));
            const glm::vec3 centre = end == 0 ? b : a;
            for (int j = 0; j <= segments; ++j) {
                const float phi = glm::two_pi<float>() * float(j) / float(segments);
                const glm::vec3 d =
                    axis * std::cos(theta) + (side * std::cos(phi) + other * std::sin(phi)) * std::sin(theta);
                Vertex(at, centre + d * radius, d, colour);
            }
            ++rows;
        }
    const int stride = segments + 1;
    // The rows of both halves are joined as one grid, so the step from b's equator to a's forms
    // the straight side. Both equators have the same normals, which keeps the side smooth where it
    // meets the caps.
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segments; ++j) {
            const auto p = static_cast<std::uint16_t>(first + i * stride + j);
            const auto q = static_cast<std::uint16_t>(p + stride);
            Triangle(p, q, static_cast<std::uint16_t>(q + 1));
            Triangle(p, static_cast<std::uint16_t>(q + 1), static_cast<std::uint16_t>(p + 1));
        }
    return *this;
}

MeshBuilder& MeshBuilder::Torus(const glm::mat4& at, float radius, float tube, std::uint32_t colour,
                                int segments, int sides) {
    const auto first = static_cast<std::uint16_t>(_mesh.vertices.size());
    // Both loops run one step past the last cell to repeat the first ring and the first side, so
    // no index wraps; the defaults give 17 x 7 = 119 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * float(i) / float(segments);
        const glm::vec3 d{std::cos(a), 0, std::sin(a)};
        for (int j = 0; j <= sides; ++j) {
            const float b = glm::two_pi<float>() * float(j) / float(sides);
            // `n` points from the tube's centre line to its surface, so it serves both as the
            // normal and as the offset.
            const glm::vec3 n = d * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            Vertex(at, d * radius + n * tube, n, colour);
        }
    }
    const int stride = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const auto p = static_cast<std::uint16_t>(first + i * stride + j);
            const auto q = static_cast<std::uint16_t>(p + stride);
            Triangle(p, q, static_cast<std::uint16_t>(q + 1));
            Triangle(p, static_cast<std::uint16_t>(q + 1), static_cast<std::uint16_t>(p + 1));
        }
    return *this;
}

MeshBuilder& MeshBuilder::Annulus(const glm::mat4& at, float outer, float inner, float from, float to,
                                  std::uint32_t colour) {
    const float span = std::clamp(to, 0.0f, 1.0f) - std::clamp(from, 0.0f, 1.0f);
    // A range that is empty or runs backwards adds nothing: from 0.75 to 0.25 does not pass
    // through 0.
    if (span <= 0.0f) return *this;
    // A full ring has 48 steps, so a quarter has 12 of 7.5 degrees each and arcs of different
    // length look equally round.
    const int steps = std::max(1, int(std::ceil(48.0f * span)));
    const glm::vec3 n{0, 1, 0};
    for (int i = 0; i < steps; ++i) {
        // Clockwise seen from above (looking down -y): from +z towards -x.
        const float a0 = -glm::two_pi<float>() * (from + span * float(i) / float(steps));
        const float a1 = -glm::two_pi<float>() * (from + span * float(i + 1) / float(steps));
        const glm::vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const auto a = Vertex(at, d0 * inner, n, colour);
        const auto b = Vertex(at, d0 * outer, n, colour);
        const auto c = Vertex(at, d1 * outer, n, colour);
        const auto d = Vertex(at, d1 * inner, n, colour);
        // With an inner radius of 0, a and d coincide and each step leaves one triangle, a slice
        // of a disc.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Quad(const glm::mat4& at, glm::vec2 size, std::uint32_t colour) {
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n{0, 1, 0};
    const auto a = Vertex(at, {-h.x, 0, -h.y}, n, colour);
    const auto b = Vertex(at, {h.x, 0, -h.y}, n, colour);
    const auto c = Vertex(at, {h.x, 0, h.y}, n, colour);
    const auto d = Vertex(at, {-h.x, 0, h.y}, n, colour);
    // Taken in this order the corners face -y; the normals make Triangle swap them to face +y.
    // There is no underside.
    Triangle(a, b, c);
    Triangle(a, c, d);
    return *this;
}

}  // namespace frontend
