// The child as its own states see it: the data that the outside world stored (a destination, a queue
// place, a leader, a slot), the events that announce it, and the two things a state may change.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Event.h"
#include "settings/ChildStatus.h"
#include "settings/ContractTypes.h"
#include "settings/VisitRoomType.h"

namespace Gameplay::Characters::FSM::Children {

class IChildAgent {
  public:
    virtual ~IChildAgent() = default;

    // Last point given by SetDestination or JoinToQueue.
    virtual glm::vec3 DestinationPoint() const = 0;
    // Last look direction given by JoinToQueue.
    virtual glm::vec3 QueueLookDirection() const = 0;
    // Last leader given by FollowLeader; none before the first, or once the leader's object is gone.
    virtual ILeader* CurrentLeader() const = 0;
    virtual engine::Transform& MyTransform() const = 0;
    // Last slot given by VisitRoom; none before the first, or once the slot's object is gone.
    virtual LevelEnvironment::Room::IChildrenInteractableSlot* CurrentSlot() const = 0;

    // A slot performed the child's task: room type, slot, amount of progress.
    virtual engine::Event<LevelEnvironment::Room::VisitRoomType,
                          LevelEnvironment::Room::IChildrenInteractableSlot&, float>&
    TaskPerformEvent() = 0;
    virtual engine::Event<>& SetDestinationEvent() = 0;
    virtual engine::Event<>& FollowLeaderEvent() = 0;
    virtual engine::Event<>& JoinToQueueInRoomEvent() = 0;
    virtual engine::Event<>& VisitRoomEvent() = 0;
    virtual engine::Event<>& TakeInHandEvent() = 0;

    // Tells the slot that the task of `type` is full (the child's TaskCompletedEvent).
    virtual void TaskCompleted(LevelEnvironment::Room::VisitRoomType type) = 0;
    virtual void SetStatus(Gameplay::Characters::Children::ChildStatus status) = 0;
};

}  // namespace Gameplay::Characters::FSM::Children
