// Routes for the autopilot on the level's navigation mesh, followed with a stick direction.
//
// A route is the corner list of a path query from where the player stands to the goal. Each frame the
// stick points at the next corner; a corner within ARRIVE of the player is passed. No progress for a few
// seconds (the distance to the goal not shrinking by PROGRESS metres in STUCK_TICKS) means something
// stands in the way (a queue of children, a parent, a corner the physics capsule cannot round): the
// route is planned again from where the player now stands, and after a second stuck spell in a row the
// player first backs off sideways for half a second, so the new route starts from a different point.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Time.h"

namespace engine {
class NavMesh;
}

namespace Autopilot {

class RoutePlanner {
  public:
    static constexpr float ARRIVE = 0.35f;               // metres: a corner this close is passed
    static constexpr float PROGRESS = 0.5f;              // metres the goal must come closer by ...
    static constexpr engine::Ticks STUCK_TICKS = 180;    // ... within this many frames (3 s)
    static constexpr engine::Ticks BACK_OFF_TICKS = 30;  // frames of stepping back (0.5 s)

    // A new goal replans; the same goal (within ARRIVE) keeps the route.
    void SetGoal(const glm::vec3& goal, const engine::NavMesh* mesh, const glm::vec3& from,
                 engine::Ticks now);
    // The stick for this frame (length 0 or 1, x = world x, y = world z); zero once at the goal.
    glm::vec2 Steer(const glm::vec3& at, const engine::NavMesh* mesh, engine::Ticks now);
    bool Arrived(const glm::vec3& at) const;
    const glm::vec3& Goal() const { return _goal; }
    int Replans() const { return _replans; }

  private:
    void Plan(const glm::vec3& from, const engine::NavMesh* mesh, engine::Ticks now);

    bool _hasGoal = false;
    glm::vec3 _goal{0.0f};
    std::vector<glm::vec3> _corners;
    size_t _next = 0;
    engine::Ticks _progressSince = 0;
    float _bestDistance = 0.0f;
    int _stuckInARow = 0;
    engine::Ticks _backOffUntil = -1;
    glm::vec2 _backOff{0.0f};
    int _replans = 0;
};

}  // namespace Autopilot
