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
};

}  // namespace Gameplay::Characters::Movement
