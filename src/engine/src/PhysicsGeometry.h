// Shape tests behind the physics world (engine-internal).
//
// Spheres and capsules are both "rounded segments": the points within `radius` of the segment p0-p1
// (a sphere has p0 == p1), so three narrow-phase cases cover every pair: segment-segment (closest
// points), segment-box (distance from a segment to an oriented box, minimised along the segment:
// the distance to a convex set is convex) and box-box (separating axes). Touching counts as overlap.
//
// The solver works in the ground plane: a shape's footprint is a 2D rounded segment (its axis
// projected onto x-z) or a 2D rectangle (a box by its yaw: the x-z rectangle of that orientation that
// holds the box's projection), with the shape's vertical extent beside it.
#pragma once

#include <glm/glm.hpp>

#include "engine/Collider.h"

namespace engine::detail {

struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec3 p0{0.0f};   // sphere: the centre; capsule: one end of the axis segment; box: the centre
    glm::vec3 p1{0.0f};   // sphere, box: the centre; capsule: the other end
    float radius = 0.0f;  // sphere, capsule; world units
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: world directions of its local axes
    glm::vec3 half{0.0f};                                   // box: half edge lengths along axis[i]
    Bounds bounds;

    bool IsBox() const { return kind == ColliderShape::Box; }
    void Translate(const glm::vec3& d);
    void ComputeBounds();
};

bool Overlap(const WorldShape& a, const WorldShape& b);
glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& point);
// The ground-plane move (x, z) that takes `body` out of `solid`; false when their footprints or their
// vertical extents do not overlap.
bool GroundPush(const WorldShape& body, const WorldShape& solid, glm::vec2& push);
// The same, whatever the vertical extents.
bool FootprintPush(const WorldShape& body, const WorldShape& solid, glm::vec2& push);
// How far the top of `solid` stands above the bottom of `body` (negative: below it).
inline float Rise(const WorldShape& body, const WorldShape& solid) {
    return solid.bounds.max.y - body.bounds.min.y;
}

}  // namespace engine::detail
