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
            if (!_refusedLogged) {
                // A walker the full crowd could not take has no agent state: say so, it is not the floor.
                const char* why = _agent->IsOnNavMesh()
                                      ? "no floor near it"
                                      : "it has no place in the navigation crowd (all are taken)";
                engine::log::Warning("'{}' cannot walk to ({}, {}, {}): {}; it stays where it is.",
                                     GetGameObject().Path(), position.x, position.y, position.z, why);
            }
            _agent->ResetPath();
        }
        _refusedLogged = !taken;
        _walking = taken;
        _requested = position;
    }
    SetSpeed(_maxSpeed);
}

void NavMeshMoveEngine::Stop() {
    if (_agent) _agent->SetEnabled(false);
    _walking = false;
    SetSpeed(0.0f);
}

bool NavMeshMoveEngine::IsWalkingNear(glm::vec3 position, float distance) const {
    if (!_walking || !_agent || !_agent->IsActiveAndEnabled()) return false;
    const float dx = position.x - _requested.x, dz = position.z - _requested.z;
    if (dx * dx + dz * dz > distance * distance) return false;
    // Arrived, or out of the crowd since (a disabled object, a rebuilt mesh): not walking any more.
    return _agent->IsWalking();
}

// Uses the stored speed, so a change while standing gives 0 and takes effect with the next MoveTo.
void NavMeshMoveEngine::ChangeSpeedMultiplier(float speedMultiplier) {
    _speedMultiplier = speedMultiplier;
    if (_agent) _agent->SetSpeed(_currentSpeed * speedMultiplier);
}

void NavMeshMoveEngine::CurrentSpeed(float value) {
    _currentSpeed = std::max(0.0f, value);
    // Only a change is news: a walker asked again to walk at its speed, or stopped again, says nothing.
    const float report = std::clamp(_currentSpeed, 0.0f, 1.0f);
    if (report == _reportedSpeed) return;
    _reportedSpeed = report;
    if (_changeMoveSpeedEvent.HasSubscribers()) _changeMoveSpeedEvent.Raise(report);
}

// The speed is stored first because the reading overload multiplies the stored value: 2 with a
// multiplier of 0.5 gives the agent 1.
void NavMeshMoveEngine::SetSpeed(float speed) {
    CurrentSpeed(speed);
    if (_agent) _agent->SetSpeed(CurrentSpeed());
}

}  // namespace Gameplay::Characters::Movement
