// The child as the lobby, the player, the rooms, the slots and the parents see it.
#pragma once

#include <glm/vec3.hpp>

#include "settings/ChildStatus.h"
#include "settings/ContractTypes.h"
#include "settings/VisitRoomType.h"

namespace Gameplay::Characters::Children {

class IChild {
  public:
    virtual ~IChild() = default;

    virtual bool IsChildCompletedLoop() const = 0;  // handed to the return area
    virtual ChildStatus Status() const = 0;
    virtual LevelEnvironment::Room::VisitRoomType CurrentNeedVisitRoom() const = 0;  // room needed next
    virtual engine::Transform& MyTransform() const = 0;
    virtual bool IsAllVisitCompleted() const = 0;

    // Taken by a leader or by the player; carries the child itself.
    virtual engine::Event<IChild&>& TookChildEvent() = 0;
    // A task reached its maximum; carries the task's room type.
    virtual engine::Event<LevelEnvironment::Room::VisitRoomType>& TaskCompletedEvent() = 0;

    virtual void SetDestination(glm::vec3 point) = 0;
    virtual void FollowLeader(ILeader& transform) = 0;
    virtual void JoinToQueue(glm::vec3 pos, glm::vec3 lookDirection) = 0;
    virtual void VisitRoom(LevelEnvironment::Room::IChildrenInteractableSlot& slot) = 0;
    virtual void TaskPerform(LevelEnvironment::Room::VisitRoomType roomType,
                             LevelEnvironment::Room::IChildrenInteractableSlot& slot, float performValue) = 0;
    virtual void ReturnToStorage() = 0;
    virtual void TakingInHands() = 0;
    virtual void ChildOnExit() = 0;
};

}  // namespace Gameplay::Characters::Children
