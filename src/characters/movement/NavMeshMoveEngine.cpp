#include "characters/movement/NavMeshMoveEngine.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Navigation.h"

namespace Gameplay::Characters::Movement {

void NavMeshMoveEngine::Init(float speed, float rotateSpeed) {
    _agent = GetComponent<engine::NavMeshAgent>();
    if (_agent) _agent->SetAngularSpeed(rotateSpeed);
    _maxSpeed = speed;
    _speedMultiplier = 1.0f;
}

namespace {
// How far from a destination off the floor the walk looks for the nearest standing place, metres.
constexpr float FAR_SNAP_HALF_EXTENT = 8.0f;
}  // namespace

bool NavMeshMoveEngine::TakeDestination(glm::vec3 position) {
    if (_agent->SetDestination(position)) return true;
    // Off the floor (behind a wall, past the floor's edge): walk to the nearest place there is.
    const engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
    if (!mesh) return false;
    const auto near =
        mesh->FindNearest(position, glm::vec3(FAR_SNAP_HALF_EXTENT, 2.0f, FAR_SNAP_HALF_EXTENT));
    return near && _agent->SetDestination(near->position);
}

void NavMeshMoveEngine::MoveTo(glm::vec3 position) {
    if (_agent) {
        _agent->SetEnabled(true);
        const bool taken = TakeDestination(position);
        if (!taken) {
            if (!_refusedLogged)
                engine::log::Warning(
                    "'{}' cannot walk to ({}, {}, {}): no floor near it; it stays where it is.",
                    GetGameObject().Path(), position.x, position.y, position.z);
            _agent->ResetPath();
        }
        _refusedLogged = !taken;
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
