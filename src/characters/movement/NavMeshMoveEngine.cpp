#include "characters/movement/NavMeshMoveEngine.h"

#include <algorithm>

#include "engine/Navigation.h"

namespace Gameplay::Characters::Movement {

ENGINE_REGISTER_COMPONENT(NavMeshMoveEngine, "NavMeshMoveEngine");

void NavMeshMoveEngine::Init(float speed, float rotateSpeed) {
    _agent = GetComponent<engine::NavMeshAgent>();
    if (_agent) _agent->SetAngularSpeed(rotateSpeed);
    _maxSpeed = speed;
    _speedMultiplier = 1.0f;
}

void NavMeshMoveEngine::MoveTo(glm::vec3 position) {
    if (_agent) {
        _agent->SetEnabled(true);
        _agent->SetDestination(position);
    }
    SetSpeed(_maxSpeed);
}

void NavMeshMoveEngine::Stop() {
    if (_agent) _agent->SetEnabled(false);
    SetSpeed(0.0f);
}

void NavMeshMoveEngine::ChangeSpeedMultiplier(float speedMultiplier) {
    _speedMultiplier = speedMultiplier;
    if (_agent) _agent->SetSpeed(_currentSpeed * speedMultiplier);
}

void NavMeshMoveEngine::CurrentSpeed(float value) {
    _currentSpeed = std::max(0.0f, value);
    if (_changeMoveSpeedEvent.HasSubscribers())
        _changeMoveSpeedEvent.Raise(std::clamp(_currentSpeed, 0.0f, 1.0f));
}

void NavMeshMoveEngine::SetSpeed(float speed) {
    CurrentSpeed(speed);
    if (_agent) _agent->SetSpeed(CurrentSpeed());
}

}  // namespace Gameplay::Characters::Movement
