/*
 * Moves and turns a rigid body one physics step at a time from a direction vector. Init must run
 * first, since it fetches the body that Turn and Move work on; without one both return early,
 * though the speed report still goes out. SetDirection tests once for a zero direction and passes
 * the answer to both.
 */
#include "characters/movement/PhysicsMoveEngine.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/Collider.h"
#include "engine/MathUtil.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Gameplay::Characters::Movement {

namespace {
// A direction this close to zero counts as none (squared length).
constexpr float ZERO_SQR_LENGTH = 1e-10f;
}  // namespace

void PhysicsMoveEngine::Init(float speed, float rotateSpeed) {
    _speed = speed;
    _rotateSpeed = rotateSpeed;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetTrigger(false);
    _rigidbody = GetComponent<engine::Rigidbody>();
    if (_rigidbody) {
        _rigidbody->SetUseGravity(true);
        _rigidbody->SetKinematic(false);
        _rigidbody->SetConstraints(engine::FREEZE_ROTATION);
    }
}

void PhysicsMoveEngine::SetDirection(glm::vec3 direction) {
    const bool isZero = glm::dot(direction, direction) < ZERO_SQR_LENGTH;
    Turn(direction, isZero);
    Move(direction, isZero);
    if (_changeMoveSpeedEvent.HasSubscribers())
        _changeMoveSpeedEvent.Raise(std::clamp(glm::length(direction), 0.0f, 1.0f));
}

void PhysicsMoveEngine::Turn(glm::vec3 direction, bool isZero) {
    if (isZero || !_rigidbody) return;
    // With `_rotateSpeed` 10 and a step of 0.02 s the factor is 0.2: a gap of 90 degrees closes by
    // 18, then by 14.4, so the turn slows as it nears the target.
    const glm::quat look = engine::math::LookRotation(direction, engine::math::UP);
    _rigidbody->MoveRotation(
        engine::math::Slerp(GetTransform().Rotation(), look, _rotateSpeed * engine::Time::FixedDeltaTime()));
}

void PhysicsMoveEngine::Move(glm::vec3 direction, bool isZero) {
    if (!_rigidbody) return;
    // The direction is not normalised: at length 0.5, speed 4 and a step of 0.02 s the body moves
    // 0.04.
    const float stepSpeed = isZero ? 0.0f : _speed;
    _rigidbody->MovePosition(GetTransform().Position() +
                             direction * stepSpeed * engine::Time::FixedDeltaTime());
}

}  // namespace Gameplay::Characters::Movement
