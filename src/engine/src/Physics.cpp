/*
 * Forwards static physics calls to the current engine's world. Without an engine or world, gravity
 * reads as the default, setting it does nothing, and an overlap query finds no colliders.
 */
#include "engine/Physics.h"

#include "engine/Engine.h"

namespace engine {

PhysicsWorld* Physics::World() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

glm::vec3 Physics::Gravity() {
    const PhysicsWorld* w = World();
    return w ? w->Gravity() : PhysicsWorld::DEFAULT_GRAVITY;
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, bool includeTriggers) {
    const PhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, includeTriggers) : std::vector<Collider*>{};
}

}  // namespace engine
