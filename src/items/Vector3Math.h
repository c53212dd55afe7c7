// Component-wise products, approximate comparison and planar distances of single-precision vectors.
// The ground plane is x-z with y up: the XZ distances ignore height, which is how arrival of walking
// characters is decided.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Core::Helpers {

class Vector3Math {
  public:
    Vector3Math() = delete;

    static glm::vec2 Mult(glm::vec2 a, glm::vec2 b);
    static glm::vec3 Mult(glm::vec3 a, glm::vec3 b);
    // True when the squared distance of a and b is below `gap` (strictly); `gap` is a squared tolerance.
    static bool CompareApproximately(glm::vec3 a, glm::vec3 b, float gap);
    // (target - pos) of unit length; zero when target - pos is 1e-5 long or shorter.
    static glm::vec3 Direction(glm::vec3 pos, glm::vec3 target);
    static float GetSqrDistanceXZ(glm::vec3 myPosition, glm::vec3 position);
    static float GetSqrDistanceXY(glm::vec3 myPosition, glm::vec3 position);
    static float GetSqrDistanceYZ(glm::vec3 myPosition, glm::vec3 position);
    static float GetDistanceXZ(glm::vec3 myPosition, glm::vec3 position);
};

}  // namespace Core::Helpers
