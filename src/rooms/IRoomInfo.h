// What the tutorial reads of a room to steer the player: its counters, its points, its slots for sale
// and at work, and the notice of a purchase.
#pragma once

#include "engine/Event.h"

namespace engine {
class Transform;
}

namespace LevelEnvironment::Room {

class InteractionRoom;

class IRoomInfo {
  public:
    virtual ~IRoomInfo() = default;

    virtual int EnterRoomCount() const = 0;   // children ever put into the room
    virtual int ExitRoomCount() const = 0;    // children now waiting at the room's exit
    virtual int TakenChildCount() const = 0;  // children ever taken from the room's exit
    virtual engine::Transform& EnterPoint() const = 0;
    virtual engine::Transform* ExitPoint() const = 0;          // none without a gathering point
    virtual engine::Transform* NextPurchasedSlot() const = 0;  // first slot open for purchase, or none
    virtual engine::Transform* OpenedSlot() const = 0;         // first working slot, or none
    // Raised after a slot of the room was bought; carries the room.
    virtual engine::Event<InteractionRoom&>& OpenSlotEvent() = 0;
    virtual void SetActiveInteractionSlots(bool isActive) = 0;
};

}  // namespace LevelEnvironment::Room
