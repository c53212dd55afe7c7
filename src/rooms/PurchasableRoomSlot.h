// A room slot bought through its own pay zone (a bath, a bed, a slide, a trampoline, a dining table): it
// shows its furniture only while it works and its pay zone only while it is open for purchase.
//
//   operation          pay zone   furniture   IsActive   State
//   Init               hidden     hidden      false      unchanged
//   Close              hidden     hidden      false      CLOSE      (the variant's stop effect first)
//   OpenForPurchase    shown      hidden      unchanged  CAN_BUY
//   StartWork          hidden     shown       true       WORK
#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/IPurchasable.h"

namespace engine {
class GameObject;
}

namespace LevelEnvironment::Room {

class SlotPayZone;

class PurchasableRoomSlot : public AbstractRoomInteractionSlot, public IPurchasable {
  public:
    static void Reflect(engine::ComponentType<PurchasableRoomSlot>& t);

    bool IsActive() const override { return _isActive; }
    // Base, then not active, the pay zone priced and listened to, pay zone and furniture hidden.
    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;

    engine::Event<AbstractRoomInteractionSlot&>& SlotBuyEvent() override { return _slotBuyEvent; }
    void Close() override;
    void OpenForPurchase() override;
    void StartWork() override;

    SlotPayZone* PayZone() const { return _payZone; }
    engine::GameObject* View() const { return _view; }

  protected:
    void OnDestroy() override;

    bool _isActive = false;

  private:
    void EnabledPayZone(bool isActive);
    void OnSlotPurchasedHandler();

    SlotPayZone* _payZone = nullptr;           // designer-set; none: the slot cannot be bought
    engine::WeakRef<SlotPayZone> _payZoneRef;  // beside _payZone, for the teardown
    engine::GameObject* _view = nullptr;       // designer-set furniture; may be none
    engine::Event<AbstractRoomInteractionSlot&> _slotBuyEvent;
};

}  // namespace LevelEnvironment::Room
