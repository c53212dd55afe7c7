// A movement engine as the child and parent states drive it.
#pragma once

#include <glm/vec3.hpp>

namespace Gameplay::Characters::Movement {

class IMovable {
  public:
    virtual ~IMovable() = default;
    virtual void MoveTo(glm::vec3 position) = 0;
    virtual void Stop() = 0;
    virtual void ChangeSpeedMultiplier(float speedMultiplier) = 0;
    // True while the walk asked by the last MoveTo goes on (taken, neither stopped nor arrived) toward a
    // point within `distance` metres (ground plane) of `position`: asking again would change little.
    virtual bool IsWalkingNear(glm::vec3 position, float distance) const = 0;
};

}  // namespace Gameplay::Characters::Movement
