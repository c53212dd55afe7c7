// What a child talks to while it visits a slot.
#pragma once

#include <glm/vec3.hpp>

#include "settings/ContractTypes.h"

namespace LevelEnvironment::Room {

class IChildrenInteractableSlot {
  public:
    virtual ~IChildrenInteractableSlot() = default;

    // World point to which `child` must walk.
    virtual glm::vec3 GetInteractionPosition(Gameplay::Characters::Children::IChild& child) = 0;
    // Called by the child when it has arrived.
    virtual void StartProcess(Gameplay::Characters::Children::IChild& child) = 0;
};

}  // namespace LevelEnvironment::Room
