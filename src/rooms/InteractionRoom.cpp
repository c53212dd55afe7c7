/*
 * Moves children from a waiting queue into slots and keeps the chain of slot purchases going. Init
 * turns saved records into slot states and subscribes to the purchase notices, so it has to run
 * before a purchase can open the next slot. AddChild fills the queue; OnUpdate drains it from the
 * front and performs the slots. Slots are reached through SlotAt, which gives none once a slot's
 * object is gone, so its callers test for null. A slot's index also ties it to its saved record,
 * so the order must stay fixed.
 */
#include "rooms/InteractionRoom.h"

#include <algorithm>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Navigation.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/IPurchasable.h"
#include "settings/IChild.h"

namespace LevelEnvironment::Room {

using Gameplay::Characters::Children::ChildStatus;
using Services::Data::Player::RoomInfo::InteractionSlotData;
using Services::Data::Player::RoomInfo::SlotState;

void InteractionRoom::Reflect(engine::ComponentType<InteractionRoom>& t) {
    t.Field("_roomType", &InteractionRoom::_roomType)
        .Field("_queueOrigin", &InteractionRoom::_queueOrigin)
        .Field("_gatheringPoint", &InteractionRoom::_gatheringPoint)
        .Field("_interactionSlots", &InteractionRoom::_interactionSlots)
        .Field("_queueOffsetDistance", &InteractionRoom::_queueOffsetDistance)
        .Field("_childPositionRandomRadius", &InteractionRoom::_childPositionRandomRadius);
}

// ------------------------------------------------------------------ set-up and purchase

void InteractionRoom::TrackSlots() {
    // Called at creation and again from Init. Equal sizes mean the references exist already; they
    // are kept, since the raw pointers may no longer be valid by then.
    if (_slotRefs.size() == _interactionSlots.size()) return;
    _slotRefs.assign(_interactionSlots.begin(), _interactionSlots.end());
}

AbstractRoomInteractionSlot* InteractionRoom::SlotAt(size_t i) const {
    // The slots are the scene's: one destroyed during play must not leave the room a dangling pointer.
    if (i < _slotRefs.size()) return _slotRefs[i].Get();
    // Reached only for an index without a reference, as before TrackSlots has run; an index past
    // the end gives none.
    return i < _interactionSlots.size() ? _interactionSlots[i] : nullptr;
}

std::vector<AbstractRoomInteractionSlot*> InteractionRoom::InteractionSlots() const {
    std::vector<AbstractRoomInteractionSlot*> slots(_interactionSlots.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = SlotAt(i);
    return slots;
}

void InteractionRoom::Init(std::vector<InteractionSlotData> interactionObjectInfo) {
    TrackSlots();
    if (auto* volume = GetComponent<engine::SphereCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Room '{}' has no sphere collider: the player cannot bring children in.",
                             GetGameObject().Path());
    _childrenQueue.clear();
    if (_gatheringPoint)
        _gatheringPoint->Init();
    else
        engine::log::Error("Room '{}' has no gathering point: children who are done stay at their slots.",
                           GetGameObject().Path());

    if (interactionObjectInfo.size() > _interactionSlots.size())
        engine::log::Warning(
            "Room '{}' was given {} slot records but has {} slots; the extra records are "
            "ignored",
            GetGameObject().Path(), interactionObjectInfo.size(), _interactionSlots.size());
    // With 5 slots and 3 records, slots 0 to 2 are set up and 3 and 4 are left alone.
    const size_t count = std::min(interactionObjectInfo.size(), _interactionSlots.size());
    _initializedSlotCount = count;
    for (size_t i = 0; i < count; ++i) {
        AbstractRoomInteractionSlot* slot = SlotAt(i);
        if (!slot) {
            engine::log::Warning("Room '{}': slot {} of _interactionSlots is empty and is skipped",
                                 GetGameObject().Path(), i);
            // Skipping leaves i in step with the records, so an empty entry does not shift later
            // slots onto the wrong record.
            continue;
        }
        const InteractionSlotData& record = interactionObjectInfo[i];
        // This comes before the state is applied below, so that the slot knows its price and
        // gathering point when it opens or starts work.
        slot->Init(_roomType, _gatheringPoint, record.Price);
        if (auto* purchasable = dynamic_cast<IPurchasable*>(slot)) {
            // A second Init must not leave two subscriptions behind.
            purchasable->SlotBuyEvent().Unsubscribe(this, &InteractionRoom::OnSlotBuyHandler);
            purchasable->SlotBuyEvent().Subscribe(this, &InteractionRoom::OnSlotBuyHandler);
            SetupInteractionSlot(*slot, record);
        }
    }
    _isInitialized = true;
}

void InteractionRoom::SetupInteractionSlot(AbstractRoomInteractionSlot& slot,
                                           const InteractionSlotData& record) {
    auto* purchasable = dynamic_cast<IPurchasable*>(&slot);
    // A slot that cannot be bought has no purchase state to restore.
    if (!purchasable) return;
    switch (record.CurrentState) {
        case SlotState::CLOSE:
            purchasable->Close();
            break;
        case SlotState::CAN_BUY:
            purchasable->OpenForPurchase();
            break;
        case SlotState::WORK:
            purchasable->StartWork();
            break;
        default:
            break;  // a stored value outside the enumeration sets up nothing
    }
}

void InteractionRoom::OnSlotBuyHandler(AbstractRoomInteractionSlot& slot) {
    if (auto* purchasable = dynamic_cast<IPurchasable*>(&slot)) {
        // A slot is bought once, so its subscription ends here; a later Init would subscribe
        // again.
        purchasable->SlotBuyEvent().Unsubscribe(this, &InteractionRoom::OnSlotBuyHandler);
        purchasable->StartWork();
    }
    // The search runs after StartWork because it looks for the first inactive slot, and the one
    // just bought should no longer be a candidate.
    OpenNextSltForPurchase();
    _openSlotEvent.Raise(*this);
    PurchaseSettledEvent.Raise(*this);
}

void InteractionRoom::OpenNextSltForPurchase() {
    for (size_t i = 0; i < _interactionSlots.size(); ++i) {
        AbstractRoomInteractionSlot* slot = SlotAt(i);
        if (!slot || slot->IsActive()) continue;
        // A slot without a record has no price: it stays as the scene built it.
        auto* purchasable = dynamic_cast<IPurchasable*>(slot);
        // The search ends at the first inactive slot even if that one cannot be opened, so one
        // purchase opens at most one slot. With 3 records and slots 0 and 1 active, slot 2 opens;
        // with 2 records, nothing does.
        if (purchasable && i < _initializedSlotCount) purchasable->OpenForPurchase();
        return;
    }
}

bool InteractionRoom::IsAllSlotsWork() const {
    // An empty entry (reported at Init) or a slot whose object is gone is no slot to buy.
    bool any = false;
    for (size_t i = 0; i < _interactionSlots.size(); ++i) {
        const AbstractRoomInteractionSlot* slot = SlotAt(i);
        if (!slot) continue;
        // One slot that is closed or still for sale settles the answer. A room without a single
        // living slot returns false, so it never counts as complete.
        if (slot->State() != SlotState::WORK) return false;
        any = true;
    }
    return any;
}

// ------------------------------------------------------------------ the queue

void InteractionRoom::AddChild(IChild& child) {
    // The child joins the queue before its position is drawn, because the scatter radius grows
    // with the queue's size. The room keeps only a pointer, so the child must stay alive while it
    // waits.
    _childrenQueue.push_back(&child);
    const glm::vec3 pos = GetRandomPosition(child);
    child.JoinToQueue(pos, QueueOrigin().Forward());
    ++_enterRoomCount;
}

engine::Transform& InteractionRoom::QueueOrigin() const {
    return _queueOrigin ? *_queueOrigin : GetTransform();
}

glm::vec3 InteractionRoom::GetRandomPosition(IChild& child) const {
    const glm::vec3 r = engine::Random::Global().InsideUnitSphere();
    const float h = child.MyTransform().Position().y;
    // The new child is already counted: with the default 0.5 the first child gets a radius of 1.0
    // and the fourth 2.5.
    const float k = _childPositionRandomRadius * (static_cast<float>(_childrenQueue.size()) + 1.0f);
    const engine::Transform& origin = QueueOrigin();
    const glm::vec3 place = origin.Position() - origin.Forward() + glm::vec3(r.x * k, h * k, r.z * k);
    // A long queue scatters far: a place beyond a wall is pulled back to where the floor ends on the way
    // from the queue's head (the child slides there, so it must not pass through a wall).
    const engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
    glm::vec3 reached = place;
    // Only x and z come from the point where the ray stopped; the height stays that of the chosen
    // place. Without a mesh the place is used unchecked.
    if (mesh && !mesh->Raycast(origin.Position(), place, &reached)) return {reached.x, place.y, reached.z};
    return place;
}

glm::vec3 InteractionRoom::GetQueuePosition(int positionIndex) const {
    const engine::Transform& origin = QueueOrigin();
    if (positionIndex <= 0) return origin.Position();
    // With the default spacing of 1.5, index 2 lies 3.0 behind the origin.
    return origin.Position() - origin.Forward() * (_queueOffsetDistance * static_cast<float>(positionIndex));
}

void InteractionRoom::RefreshPositionInQueue() {
    // Index 0 is the head, so the line keeps the order in which children will be served.
    int index = 0;
    for (IChild* child : _childrenQueue)
        child->JoinToQueue(GetQueuePosition(index++), QueueOrigin().Forward());
}

void InteractionRoom::OnUpdate() {
    TryPerform();
}

void InteractionRoom::TryPerform() {
    for (size_t i = 0; i < _interactionSlots.size(); ++i) {
        AbstractRoomInteractionSlot* slot = SlotAt(i);
        if (!slot) continue;
        // Readiness is asked anew for each slot, since the head changes once a child is taken.
        // With two arrived children and slots 0 and 2 free, the first goes to 0 and the second to
        // 2 in the same frame.
        if (IsChildReady() && slot->IsAvailable()) {
            IChild* child = _childrenQueue.front();
            // The child leaves the queue before the slot receives it, so it is never held by both
            // and the next slot sees the new head.
            _childrenQueue.pop_front();
            slot->AddChildToPerform(child);
        }
        // Runs for busy and unavailable slots too, and a child assigned just above gets its first
        // Perform in this same frame.
        slot->Perform();
    }
}

bool InteractionRoom::IsChildReady() const {
    // Only the front is examined: an arrived child behind a walking head is not let past.
    return !_childrenQueue.empty() && _childrenQueue.front()->Status() == ChildStatus::IN_QUEUE;
}

void InteractionRoom::OnDestroy() {
    // Slots can outlive the room, so its handler is removed from each. A destroyed slot comes back
    // as null, and the cast of null is null, which skips it.
    for (AbstractRoomInteractionSlot* slot : InteractionSlots())
        if (auto* purchasable = dynamic_cast<IPurchasable*>(slot))
            purchasable->SlotBuyEvent().Unsubscribe(this, &InteractionRoom::OnSlotBuyHandler);
}

// ------------------------------------------------------------------ what others read

std::vector<InteractionSlotData> InteractionRoom::GetRoomData() const {
    std::vector<InteractionSlotData> records;
    records.reserve(_interactionSlots.size());
    for (size_t i = 0; i < _interactionSlots.size(); ++i) {
        const AbstractRoomInteractionSlot* slot = SlotAt(i);
        InteractionSlotData record;
        // An empty or destroyed slot still gets a record, with default values apart from its ID.
        // Leaving it out would shift all later records, as Init matches them by position.
        record.ID = static_cast<int>(i);
        if (slot) {
            record.Level = slot->Level();
            record.Price = slot->Price();
            record.CurrentState = slot->State();
        }
        records.push_back(record);
    }
    return records;
}

int InteractionRoom::ExitRoomCount() const {
    // A room without a gathering point reports 0 here and for taken children, so readers need no
    // check of their own.
    return _gatheringPoint ? _gatheringPoint->ChildCount() : 0;
}

int InteractionRoom::TakenChildCount() const {
    return _gatheringPoint ? _gatheringPoint->TakenChildCount() : 0;
}

engine::Transform* InteractionRoom::ExitPoint() const {
    return _gatheringPoint ? &_gatheringPoint->GetTransform() : nullptr;
}

engine::Transform* InteractionRoom::NextPurchasedSlot() const {
    // The lowest index wins if several slots are for sale.
    for (AbstractRoomInteractionSlot* slot : InteractionSlots())
        if (slot && slot->State() == SlotState::CAN_BUY) return &slot->GetTransform();
    return nullptr;
}

engine::Transform* InteractionRoom::OpenedSlot() const {
    // This goes by the purchase state, not by whether the slot is free, so a busy slot can be
    // returned.
    for (AbstractRoomInteractionSlot* slot : InteractionSlots())
        if (slot && slot->State() == SlotState::WORK) return &slot->GetTransform();
    return nullptr;
}

void InteractionRoom::SetActiveInteractionSlots(bool isActive) {
    // Switches the slots' scene objects and writes no purchase state, so GetRoomData does not
    // record the switch itself.
    for (AbstractRoomInteractionSlot* slot : InteractionSlots())
        if (slot) slot->GetGameObject().SetActive(isActive);
}

}  // namespace LevelEnvironment::Room
