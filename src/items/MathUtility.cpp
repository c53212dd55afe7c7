/*
 * Computes the launch speed of a thrown body and places points on a circle. Roots and trigonometry
 * are taken in double and rounded back to float. The shorter ballistics overload only adds the
 * physics world's current gravity.
 */
#include "items/MathUtility.h"

#include <cmath>

#include "engine/Physics.h"

namespace Core::Helpers {
namespace {
// Single-precision results of the double-precision functions, as the game's float maths gives them.
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float Tan(float x) {
    return static_cast<float>(std::tan(static_cast<double>(x)));
}
}  // namespace

float MathUtility::GetBallisticsPushForce(glm::vec3 startPosition, glm::vec3 target, float angleDegrees,
                                          float distanceOffset, float gravityY) {
    const float dx = target.x - startPosition.x;
    const float dz = target.z - startPosition.z;
    const float d = Sqrt(dx * dx + dz * dz) + distanceOffset;
    const float h = target.y - startPosition.y;
    const float theta = angleDegrees * PI / 180.0f;
    const float cosTheta = Cos(theta);
    const float numerator = d * (d * gravityY);
    // The target must lie below the straight launch line (h < d * tan), where downward gravity
    // makes both terms negative. For d = 10, h = 0, 45 degrees and gravity -9.81 this is -981 /
    // -10, so the speed is about 9.9.
    const float denominator = cosTheta * cosTheta * (2.0f * (h - d * Tan(theta)));
    return Sqrt(std::fabs(numerator / denominator));
}

float MathUtility::GetBallisticsPushForce(glm::vec3 startPosition, glm::vec3 target, float angleDegrees,
                                          float distanceOffset) {
    return GetBallisticsPushForce(startPosition, target, angleDegrees, distanceOffset,
                                  engine::Physics::Gravity().y);
}

glm::vec3 MathUtility::GetCirclePosition2D(glm::vec3 origin, float maxAngle, int maxCount, int currentIndex,
                                           float radius) {
    // maxCount must not be 0. With 2 * PI and four points, index 1 gives PI / 2, the point at +x;
    // index 4 would meet index 0 again.
    const float angle = maxAngle / static_cast<float>(maxCount) * static_cast<float>(currentIndex);
    return {origin.x + Sin(angle) * radius, origin.y, origin.z + Cos(angle) * radius};
}

}  // namespace Core::Helpers
