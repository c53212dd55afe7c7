// Something a child can follow: a parent, or the player.
#pragma once

#include <glm/vec3.hpp>

#include "settings/ContractTypes.h"

namespace Gameplay::Characters {

class ILeader {
  public:
    virtual ~ILeader() = default;

    virtual engine::Transform& LeaderTransform() const = 0;
    // World point to which `child` walks to follow this leader.
    virtual glm::vec3 GetFollowPosition(Children::IChild& child) = 0;
};

}  // namespace Gameplay::Characters
