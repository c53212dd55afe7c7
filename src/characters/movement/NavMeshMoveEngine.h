// The movement engine of children and parents: hands destinations to the navigation agent on the same
// object and keeps the agent's speed.
//
// A destination off the floor is replaced by the nearest floor within a few metres; with none, the agent
// stands (with a warning, once until a destination is taken) rather than keep walking to an older one.
//
// The agent is enabled by every MoveTo and disabled by every Stop (a disabled agent leaves the transform
// to tweens and parents). Speed reports are the requested speed itself clamped to 0..1, neither
// multiplied nor divided by the maximum (with a maximum of 1 or more a MoveTo reports 1), raised only when
// they differ from the last one: a MoveTo while walking or a Stop while stopped raises nothing.
#pragma once

#include <glm/vec3.hpp>

#include "characters/movement/IChangeSpeed.h"
#include "characters/movement/IMovable.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

namespace engine {
class NavMeshAgent;
}

namespace Gameplay::Characters::Movement {

class NavMeshMoveEngine : public engine::Component, public IChangeSpeed, public IMovable {
  public:
    // `speed`: walking speed in units per second; `rotateSpeed`: the agent's angular speed in degrees per
    // second. Once, by the character's first initialisation.
    void Init(float speed, float rotateSpeed);

    void MoveTo(glm::vec3 position) override;
    void Stop() override;
    void ChangeSpeedMultiplier(float speedMultiplier) override;
    bool IsWalkingNear(glm::vec3 position, float distance) const override;

    engine::Event<float>& ChangeMoveSpeedEvent() override { return _changeMoveSpeedEvent; }

    static void Reflect(engine::ComponentType<NavMeshMoveEngine>&) {}

  private:
    // Reading: the requested speed times the multiplier.
    float CurrentSpeed() const { return _currentSpeed * _speedMultiplier; }
    // Writing: stores max(0, value) and reports it clamped to 0..1 when that differs from the last report.
    void CurrentSpeed(float value);
    void SetSpeed(float speed);
    // Gives the agent `position`, or the nearest floor to it; false when there is none.
    bool TakeDestination(glm::vec3 position);

    engine::NavMeshAgent* _agent = nullptr;  // on the same object, taken in Init
    float _maxSpeed = 0.0f;                  // units per second
    float _speedMultiplier = 1.0f;           // factor on the speed; 1 after Init
    float _currentSpeed = 0.0f;              // last requested speed, units per second, >= 0
    float _reportedSpeed = -1.0f;            // the last report, 0..1; -1 before the first
    bool _refusedLogged = false;             // a refused destination was logged since the last taken one
    bool _walking = false;                   // the last MoveTo was taken and no Stop came since
    glm::vec3 _requested{0.0f};              // the point of the last taken MoveTo, world metres
    engine::Event<float> _changeMoveSpeedEvent;
};

}  // namespace Gameplay::Characters::Movement
