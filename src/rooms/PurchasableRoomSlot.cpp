/*
 * Moves a slot through closed, for sale and working by switching the pay zone, the furniture and
 * _isActive. Init prices the zone and subscribes to it; a completed payment there comes back
 * through OnSlotPurchasedHandler, which passes it on as _slotBuyEvent. The handler itself does not
 * put the slot to work: that takes a call to StartWork.
 */
#include "rooms/PurchasableRoomSlot.h"

#include "effects/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "rooms/SlotPayZone.h"

namespace LevelEnvironment::Room {

void PurchasableRoomSlot::Reflect(engine::ComponentType<PurchasableRoomSlot>& t) {
    t.Base<AbstractRoomInteractionSlot>()
        .Field("_payZone", &PurchasableRoomSlot::_payZone)
        .Field("_view", &PurchasableRoomSlot::_view);
}

void PurchasableRoomSlot::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) {
    AbstractRoomInteractionSlot::Init(roomType, gatheringPoint, price);
    _isActive = false;
    if (_payZone) {
        _payZone->Init(price);
        // OnDestroy goes through this weak handle, since the zone may be destroyed before the
        // slot.
        _payZoneRef = _payZone;
        // A second Init must not leave two subscriptions behind.
        _payZone->SlotPurchasedEvent.Unsubscribe(this, &PurchasableRoomSlot::OnSlotPurchasedHandler);
        _payZone->SlotPurchasedEvent.Subscribe(this, &PurchasableRoomSlot::OnSlotPurchasedHandler);
    } else {
        engine::log::Error("Slot '{}' has no pay zone: it cannot be bought.", GetGameObject().Path());
    }
    EnabledPayZone(false);
    if (_view) _view->SetActive(false);
}

void PurchasableRoomSlot::EnabledPayZone(bool isActive) {
    if (_payZone) _payZone->GetGameObject().SetActive(isActive);
}

void PurchasableRoomSlot::OnSlotPurchasedHandler() {
    // A weak handle: the room's handler may change a lot about the level (the last slot wins it).
    engine::WeakRef<engine::GameObject> view(_view);
    // Read before the event is raised, so that the effect afterwards needs only locals, whatever
    // the handlers did to the slot.
    const glm::vec3 at = GetTransform().Position();
    _slotBuyEvent.Raise(*this);
    Gameplay::Effects::PurchaseMoment(view.Get(), at);
}

void PurchasableRoomSlot::Close() {
    // When a working slot closes, this runs while _isActive is still true and the furniture still
    // shown.
    StopExecute();
    EnabledPayZone(false);
    if (_view) _view->SetActive(false);
    _isActive = false;
    SetState(SlotState::CLOSE);
}

void PurchasableRoomSlot::OpenForPurchase() {
    EnabledPayZone(true);
    if (_view) _view->SetActive(false);
    SetState(SlotState::CAN_BUY);
}

void PurchasableRoomSlot::StartWork() {
    EnabledPayZone(false);
    if (_view) _view->SetActive(true);
    _isActive = true;
    SetState(SlotState::WORK);
}

void PurchasableRoomSlot::OnDestroy() {
    if (SlotPayZone* zone = _payZoneRef.Get())
        zone->SlotPurchasedEvent.Unsubscribe(this, &PurchasableRoomSlot::OnSlotPurchasedHandler);
    AbstractRoomInteractionSlot::OnDestroy();
}

}  // namespace LevelEnvironment::Room
