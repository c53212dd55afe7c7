// What a room talks to when a slot is bought: the purchase notice and the three purchase states.
#pragma once

#include "engine/Event.h"

namespace LevelEnvironment::Room {

class AbstractRoomInteractionSlot;

class IPurchasable {
  public:
    virtual ~IPurchasable() = default;

    // Raised when the slot's pay zone has been paid in full; carries the slot.
    virtual engine::Event<AbstractRoomInteractionSlot&>& SlotBuyEvent() = 0;
    virtual void Close() = 0;
    virtual void OpenForPurchase() = 0;
    virtual void StartWork() = 0;
};

}  // namespace LevelEnvironment::Room
