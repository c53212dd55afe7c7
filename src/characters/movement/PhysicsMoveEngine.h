// The player's movement engine: driven once per physics step with a ground-plane direction (the stick
// value as (x, 0, y), length 0..1), it turns the rigid body toward the direction and moves it along it.
//
// Turning: a spherical interpolation from the current rotation toward the look rotation with factor
// `_rotateSpeed` x step (clamped to 0..1), so `_rotateSpeed` is the fraction of the remaining turn taken
// per second. Moving: direction x `_speed` x step, so the stick's deflection scales the walking speed
// linearly. A zero direction turns nothing and asks the body to stay where it is.
#pragma once

#include <glm/vec3.hpp>

#include "characters/movement/IChangeSpeed.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

namespace engine {
class Rigidbody;
}

namespace Gameplay::Characters::Movement {

class PhysicsMoveEngine : public engine::Component, public IChangeSpeed {
  public:
    // `speed`: units per second at full deflection; `rotateSpeed`: turn factor per second. Makes the
    // capsule collider on the object solid and the rigid body dynamic with gravity and frozen rotation.
    void Init(float speed, float rotateSpeed);

    // A new walking speed (units per second at full deflection, >= 0), from the next step on.
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
    float Speed() const { return _speed; }

    // Once per physics step. Reports the direction's length clamped to 0..1.
    void SetDirection(glm::vec3 direction);

    engine::Event<float>& ChangeMoveSpeedEvent() override { return _changeMoveSpeedEvent; }

    static void Reflect(engine::ComponentType<PhysicsMoveEngine>&) {}

  private:
    void Turn(glm::vec3 direction, bool isZero);
    void Move(glm::vec3 direction, bool isZero);

    engine::Rigidbody* _rigidbody = nullptr;  // on the same object, taken in Init
    float _speed = 0.0f;                      // units per second at full deflection
    float _rotateSpeed = 0.0f;                // fraction of the remaining turn per second
    engine::Event<float> _changeMoveSpeedEvent;
};

}  // namespace Gameplay::Characters::Movement
