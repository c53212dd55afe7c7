/*
 * Keeps a body registered with the PhysicsWorld while it is enabled and stores its settings and
 * requested moves. OnEnable adds the body to the world; OnDisable and the destructor take it out
 * again through _world, if that is set. MovePosition and MoveRotation only record a target and
 * raise a flag, so the transform does not change here, and disabling drops such a request.
 */
#include "engine/Rigidbody.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"

namespace engine {

void Rigidbody::Reflect(ComponentType<Rigidbody>& t) {
    t.Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("freezeRotation", &Rigidbody::_freezeRotation)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag);
}

Rigidbody::~Rigidbody() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (auto* world = GetGameObject().GetEngine().FindSystem<PhysicsWorld>()) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Remove(*this);
    _hasNextPosition = false;
    _hasNextRotation = false;
}

void Rigidbody::SetConstraints(std::uint8_t flags) {
    _constraints = flags;
    _freezeRotation = false;
}

// Unfreezing also clears the rotation bits that SetConstraints may have set; otherwise those would
// still hold the rotation.
void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (!freeze) _constraints &= static_cast<std::uint8_t>(~FREEZE_ROTATION);
}

void Rigidbody::SetMass(float mass) {
    // Zero or a negative mass becomes 1e-6, so the mass stays positive.
    _mass = std::max(1e-6f, mass);
}
void Rigidbody::SetDrag(float drag) {
    _drag = std::max(0.0f, drag);
}

glm::vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}
glm::quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    _nextPosition = position;
    _hasNextPosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    _nextRotation = glm::normalize(rotation);
    _hasNextRotation = true;
}

}  // namespace engine
