// The parent as the spawner and the return area see it.
#pragma once

#include <glm/vec3.hpp>

#include "settings/ContractTypes.h"

namespace Gameplay::Characters::Children {

class IParent {
  public:
    virtual ~IParent() = default;

    // Delivered its child and is back home; carries the parent itself.
    virtual engine::Event<IParent&>& TookChildCompletedEvent() = 0;
    // Pays for the child it takes; carries the parent itself.
    virtual engine::Event<IParent&>& PayForChildEvent() = 0;

    virtual void TakingChildToKindergarten(
        IChild& child, LevelEnvironment::Room::Lobby::ChildrenReceptionArea& receptionArea) = 0;
    // `delay` in seconds.
    virtual void ReturnForChildWithDelay(LevelEnvironment::Room::Lobby::ChildrenReturnArea& returnedArea,
                                         float delay) = 0;
    virtual void TakeChild(IChild& child) = 0;
    virtual void MoveToPosition(glm::vec3 pos) = 0;
};

}  // namespace Gameplay::Characters::Children
