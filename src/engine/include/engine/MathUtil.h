// Rotation conventions of the engine: y up, forward is +z, right is +x. Euler angles are degrees and
// apply z first, then x, then y (q = qy * qx * qz).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr glm::vec3 FORWARD{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};

glm::quat FromEuler(const glm::vec3& degrees);
// Degrees, each in [0, 360).
glm::vec3 ToEuler(const glm::quat& q);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a
// zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = UP);
// Spherical interpolation, t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// Rotates from a toward b by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& a, const glm::quat& b, float maxDegrees);
float AngleDegrees(const glm::quat& a, const glm::quat& b);

}  // namespace engine::math
