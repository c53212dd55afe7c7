// Ballistic launch speed and points on a circle, in single precision.
#pragma once

#include <glm/vec3.hpp>

namespace Core::Helpers {

class MathUtility {
  public:
    MathUtility() = delete;

    static constexpr float PI = 3.1415927f;

    // Launch speed (units per second) that throws a projectile from `startPosition` at an elevation of
    // `angleDegrees` onto `target`, with the ground distance lengthened by `distanceOffset` (units).
    // Gravity is the y component of the physics world's gravity vector.
    static float GetBallisticsPushForce(glm::vec3 startPosition, glm::vec3 target, float angleDegrees,
                                        float distanceOffset);
    // The same with the gravity's y component given (units per second squared, negative downwards).
    static float GetBallisticsPushForce(glm::vec3 startPosition, glm::vec3 target, float angleDegrees,
                                        float distanceOffset, float gravityY);

    // Point `currentIndex` of `maxCount` spread over `maxAngle` radians around the y axis through
    // `origin`, at `radius`: index 0 on the +z side, advancing toward +x.
    static glm::vec3 GetCirclePosition2D(glm::vec3 origin, float maxAngle, int maxCount, int currentIndex,
                                         float radius);
};

}  // namespace Core::Helpers
