// A purchasable single slot (a bath, a bed, a slide, a trampoline): bought through its own pay zone,
// it shows its furniture only while it works and its pay zone only while it is open for purchase.
//
//   operation          pay zone   furniture   IsActive   State
//   Init               hidden     hidden      false      unchanged
//   Close              hidden     hidden      false      CLOSE      (the variant's stop effect first)
//   OpenForPurchase    shown      hidden      unchanged  CAN_BUY
//   StartWork          hidden     shown       true       WORK
#pragma once

#include "engine/Event.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/IPurchasable.h"
#include "settings/IChildrenInteractableSlot.h"

namespace LevelEnvironment::Room {

class SlotPayZone;

class InteractionSlot : public AbstractRoomInteractionSlot, public IChildrenInteractableSlot, public IPurchasable {
  public:
    static void Reflect(engine::ComponentType<InteractionSlot>& t);

    bool IsActive() const override { return _isActive; }
    bool IsAvailable() const override { return _isActive && _isEmpty; }
    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;
    void AddChildToPerform(IChild* child) override;
    void Perform() override;

    glm::vec3 GetInteractionPosition(IChild& child) override;
    void StartProcess(IChild& child) override;

    engine::Event<AbstractRoomInteractionSlot&>& SlotBuyEvent() override { return _slotBuyEvent; }
    void Close() override;
    void OpenForPurchase() override;
    void StartWork() override;

    SlotPayZone* PayZone() const { return _payZone; }
    engine::GameObject* View() const { return _view; }

  protected:
    void OnDestroy() override;

  private:
    void InitPayZone(int price);
    void EnabledPayZone(bool isActive);
    void OnSlotPurchasedHandler();

    bool _isActive = false;
    SlotPayZone* _payZone = nullptr;      // designer-set; none: the slot cannot be bought
    engine::WeakRef<SlotPayZone> _payZoneRef;  // beside _payZone, for the teardown
    engine::GameObject* _view = nullptr;  // designer-set furniture; may be none
    engine::Event<AbstractRoomInteractionSlot&> _slotBuyEvent;
};

}  // namespace LevelEnvironment::Room
