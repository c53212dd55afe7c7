/*
 * Converts between Euler angles in degrees and quaternions, and builds, blends and measures
 * rotations. FromEuler and ToEuler share one order, yaw * pitch * roll, so a change to one needs
 * the matching change in the other.
 */
#include "engine/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::math {
namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float; this turns it into 0
    // and keeps the range [0, 360).
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

glm::quat FromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, RIGHT);
    const glm::quat qy = glm::angleAxis(r.y, UP);
    const glm::quat qz = glm::angleAxis(r.z, FORWARD);
    return qy * qx * qz;
}

glm::vec3 ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry Rx Rz: R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    // R(1,0) = cos x sin z, R(1,1) = cos x cos z.
    const float r12 = m[2][1];
    float x, y, z;
    if (std::abs(r12) < 0.99999f) {
        x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: roll folds into yaw
        x = r12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With cos x = 0 and roll taken as 0, R(2,0) is -sin y and R(0,0) is cos y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? UP : RIGHT, f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

float AngleDegrees(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence abs; min keeps rounding from giving acos a value above
    // 1.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& a, const glm::quat& b, float maxDegrees) {
    const float angle = AngleDegrees(a, b);
    // Beyond this, 90 degrees apart with a limit of 30 gives t = 1/3.
    if (angle <= maxDegrees || angle < 1e-4f) return b;
    return Slerp(a, b, maxDegrees / angle);
}

}  // namespace engine::math
