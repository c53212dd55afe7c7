#include "rooms/InteractionSlot.h"
#include "effects/Effects.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "rooms/SlotPayZone.h"

namespace LevelEnvironment::Room {

void InteractionSlot::Reflect(engine::ComponentType<InteractionSlot>& t) {
    t.Base<AbstractRoomInteractionSlot>()
        .Field("_payZone", &InteractionSlot::_payZone)
        .Field("_view", &InteractionSlot::_view);
}

void InteractionSlot::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) {
    AbstractRoomInteractionSlot::Init(roomType, gatheringPoint, price);
    _isActive = false;
    _roomType = roomType;
    _gatheringPoint = gatheringPoint;
    _isEmpty = true;
    InitPayZone(price);
    EnabledPayZone(false);
    if (_view) _view->SetActive(false);
}

void InteractionSlot::InitPayZone(int price) {
    if (!_payZone) {
        engine::log::Error("Slot '{}' has no pay zone: it cannot be bought.", GetGameObject().Path());
        return;
    }
    _payZone->Init(price);
    _payZoneRef = _payZone;
    // A second Init must not leave two subscriptions behind.
    _payZone->SlotPurchasedEvent.Unsubscribe(this, &InteractionSlot::OnSlotPurchasedHandler);
    _payZone->SlotPurchasedEvent.Subscribe(this, &InteractionSlot::OnSlotPurchasedHandler);
}

void InteractionSlot::EnabledPayZone(bool isActive) {
    if (_payZone) _payZone->GetGameObject().SetActive(isActive);
}

void InteractionSlot::OnSlotPurchasedHandler() {
    // A weak handle: the room's handler may change a lot about the level (the last slot wins it).
    engine::WeakRef<engine::GameObject> view(_view);
    const glm::vec3 at = GetTransform().Position();
    _slotBuyEvent.Raise(*this);
    Gameplay::Effects::PurchaseMoment(view.Get(), at);
}

void InteractionSlot::AddChildToPerform(IChild* child) {
    if (!child) return;
    AssignChild(*child, *this);
}

void InteractionSlot::Perform() {
    PerformOverTime(*this);
}

glm::vec3 InteractionSlot::GetInteractionPosition(IChild&) {
    return InteractionPosition();
}

void InteractionSlot::StartProcess(IChild& child) {
    StartProcessOf(child);
}

void InteractionSlot::Close() {
    StopExecute();
    EnabledPayZone(false);
    if (_view) _view->SetActive(false);
    _isActive = false;
    SetState(SlotState::CLOSE);
}

void InteractionSlot::OpenForPurchase() {
    EnabledPayZone(true);
    if (_view) _view->SetActive(false);
    SetState(SlotState::CAN_BUY);
}

void InteractionSlot::StartWork() {
    EnabledPayZone(false);
    if (_view) _view->SetActive(true);
    _isActive = true;
    SetState(SlotState::WORK);
}

void InteractionSlot::OnDestroy() {
    if (SlotPayZone* zone = _payZoneRef.Get())
        zone->SlotPurchasedEvent.Unsubscribe(this, &InteractionSlot::OnSlotPurchasedHandler);
    AbstractRoomInteractionSlot::OnDestroy();
}

}  // namespace LevelEnvironment::Room

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::InteractionSlot, "InteractionSlot");
