#include "autopilot/RoutePlanner.h"

#include <glm/geometric.hpp>

#include "engine/NavMesh.h"

namespace Autopilot {

namespace {

float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void RoutePlanner::SetGoal(const glm::vec3& goal, const engine::NavMesh* mesh, const glm::vec3& from,
                           engine::Ticks now) {
    if (_hasGoal && Ground(goal, _goal) < ARRIVE) return;
    _hasGoal = true;
    _goal = goal;
    _stuckInARow = 0;
    Plan(from, mesh, now);
}

void RoutePlanner::Plan(const glm::vec3& from, const engine::NavMesh* mesh, engine::Ticks now) {
    _corners.clear();
    _next = 0;
    if (mesh) {
        // The goal may stand on furniture or in a wall's margin: walk to the nearest ground.
        glm::vec3 end = _goal;
        if (auto nearest = mesh->FindNearest(_goal)) end = nearest->position;
        if (mesh->FindPath(from, end, &_corners) == engine::NavPathStatus::None) _corners.clear();
    }
    // Past the last corner (or without a mesh) the stick points at the goal itself: triggers lie there.
    _corners.push_back(_goal);
    _progressSince = now;
    _bestDistance = Ground(from, _goal);
}

bool RoutePlanner::Arrived(const glm::vec3& at) const {
    return _hasGoal && Ground(at, _goal) < ARRIVE;
}

glm::vec2 RoutePlanner::Steer(const glm::vec3& at, const engine::NavMesh* mesh, engine::Ticks now) {
    if (!_hasGoal || Arrived(at)) return {0.0f, 0.0f};
    if (now < _backOffUntil) return _backOff;

    const float distance = Ground(at, _goal);
    if (distance < _bestDistance - PROGRESS) {
        _bestDistance = distance;
        _progressSince = now;
        _stuckInARow = 0;
    } else if (now - _progressSince > STUCK_TICKS) {
        ++_replans;
        if (++_stuckInARow >= 2) {
            // Sideways to the way it was heading, alternating sides.
            glm::vec2 heading(_goal.x - at.x, _goal.z - at.z);
            if (glm::length(heading) > 1e-4f) heading = glm::normalize(heading);
            _backOff =
                (_stuckInARow % 2 == 0) ? glm::vec2(-heading.y, heading.x) : glm::vec2(heading.y, -heading.x);
            _backOffUntil = now + BACK_OFF_TICKS;
        }
        Plan(at, mesh, now);
        if (now < _backOffUntil) return _backOff;
    }

    while (_next + 1 < _corners.size() && Ground(at, _corners[_next]) < ARRIVE) ++_next;
    glm::vec2 d(_corners[_next].x - at.x, _corners[_next].z - at.z);
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : glm::vec2(0.0f, 0.0f);
}

}  // namespace Autopilot
