// The parent as its states see it: data and per-object events (the parent controller).
#pragma once

#include <glm/vec3.hpp>

#include "engine/Event.h"
#include "settings/ContractTypes.h"

namespace Gameplay::Characters::FSM::Parent {

class IParentAgent {
  public:
    virtual ~IParentAgent() = default;

    virtual Gameplay::Characters::Children::IChild* CurrentChild() const = 0;  // may be none
    virtual ILeader& CurrentLeader() = 0;                                      // the parent itself
    virtual engine::Transform& MyTransform() const = 0;
    virtual glm::vec3 HomePosition() const = 0;
    virtual glm::vec3 MyDestinationPoint() const = 0;  // last point given by MoveToPosition
    virtual LevelEnvironment::Room::Lobby::ChildrenReceptionArea* ReceptionArea() const = 0;  // may be none
    virtual LevelEnvironment::Room::Lobby::ChildrenReturnArea* ReturnedArea() const = 0;      // may be none
    virtual float ReturnForChildDelay() const = 0;                                            // seconds

    virtual engine::Event<>& TakingChildEvent() = 0;
    virtual engine::Event<>& ReturnForChildEvent() = 0;
    virtual engine::Event<>& BackToHomeChildEvent() = 0;
    virtual engine::Event<>& MoveToPositionEvent() = 0;

    virtual void ResetChild() = 0;
    virtual void ReturnToStorage() = 0;
    virtual void TookChildCompleted() = 0;
    virtual void AddToReturnAreaQueue() = 0;
    virtual void PayForChild() = 0;
};

}  // namespace Gameplay::Characters::FSM::Parent
