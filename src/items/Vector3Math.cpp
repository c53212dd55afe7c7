/*
 * Stateless helpers that multiply, compare and measure vectors. The squared distances save a root,
 * so a limit compared with them must be squared as well; GetDistanceXZ returns plain units.
 */
#include "items/Vector3Math.h"

#include <cmath>

namespace Core::Helpers {

glm::vec2 Vector3Math::Mult(glm::vec2 a, glm::vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

glm::vec3 Vector3Math::Mult(glm::vec3 a, glm::vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

bool Vector3Math::CompareApproximately(glm::vec3 a, glm::vec3 b, float gap) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    // A gap of 0.01 accepts points less than 0.1 apart. A gap of 0 rejects even equal points,
    // since 0 < 0 is false.
    return dx * dx + dy * dy + dz * dz < gap;
}

glm::vec3 Vector3Math::Direction(glm::vec3 pos, glm::vec3 target) {
    const glm::vec3 d = target - pos;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The limit avoids dividing by a length near zero. A difference of (3, 0, 4) has length 5 and
    // gives (0.6, 0, 0.8).
    if (length > 1e-5f) return d / length;
    return glm::vec3(0.0f);
}

float Vector3Math::GetSqrDistanceXZ(glm::vec3 myPosition, glm::vec3 position) {
    const float dx = myPosition.x - position.x;
    const float dz = myPosition.z - position.z;
    // From (0, 0, 0) to (3, 9, 4) this is 9 + 16 = 25; the height of 9 plays no part.
    return dx * dx + dz * dz;
}

float Vector3Math::GetSqrDistanceXY(glm::vec3 myPosition, glm::vec3 position) {
    const float dx = myPosition.x - position.x;
    const float dy = myPosition.y - position.y;
    return dx * dx + dy * dy;
}

float Vector3Math::GetSqrDistanceYZ(glm::vec3 myPosition, glm::vec3 position) {
    const float dy = myPosition.y - position.y;
    const float dz = myPosition.z - position.z;
    return dy * dy + dz * dz;
}

float Vector3Math::GetDistanceXZ(glm::vec3 myPosition, glm::vec3 position) {
    return std::sqrt(GetSqrDistanceXZ(myPosition, position));
}

}  // namespace Core::Helpers
