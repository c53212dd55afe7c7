// The game's view of physics: the gravity vector and overlap queries of the running engine's world,
// and the collider and rigid body components.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Collider.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"

namespace engine {

class Physics {
  public:
    // The running engine's world; null when no engine runs.
    static PhysicsWorld* World();
    // Units per second squared; (0, -9.81, 0) unless changed (and when no engine runs).
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Enabled colliders touching the sphere, in registration order (empty when no engine runs).
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                bool includeTriggers = true);
};

}  // namespace engine
