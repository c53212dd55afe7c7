/*
 * Spreads children over several places while the base class handles the purchase of the whole.
 * Init prepares the places and weak references to them; a child then goes to the first free place,
 * which is recorded as a job. Perform walks the jobs, and a place's completion event removes its
 * job, even in the middle of that walk. Subscription and job belong together: both start with the
 * child and end on completion.
 */
#include "rooms/HierarchicalInteractionSlot.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "rooms/InnerInteractionSlot.h"

namespace LevelEnvironment::Room {

void HierarchicalInteractionSlot::Reflect(engine::ComponentType<HierarchicalInteractionSlot>& t) {
    t.Base<PurchasableRoomSlot>().Field("_slots", &HierarchicalInteractionSlot::_slots);
}

void HierarchicalInteractionSlot::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) {
    PurchasableRoomSlot::Init(roomType, gatheringPoint, price);
    // References are taken once per list size. A repeated Init keeps the old ones, because
    // rebuilding them from the raw pointers could touch a place that has since been destroyed.
    if (_placeRefs.size() != _slots.size()) _placeRefs.assign(_slots.begin(), _slots.end());
    for (const auto& ref : _placeRefs)
        if (InnerInteractionSlot* place = ref.Get()) place->Init(roomType, gatheringPoint, price);
}

std::vector<InnerInteractionSlot*> HierarchicalInteractionSlot::Places() const {
    if (_placeRefs.size() != _slots.size()) return _slots;  // before Init nothing can be gone
    std::vector<InnerInteractionSlot*> places;
    places.reserve(_placeRefs.size());
    for (const auto& ref : _placeRefs) places.push_back(ref.Get());
    return places;
}

InnerInteractionSlot* HierarchicalInteractionSlot::PlaceAt(size_t i) const {
    if (i >= _slots.size()) return nullptr;
    return _placeRefs.size() == _slots.size() ? _placeRefs[i].Get() : _slots[i];
}

InnerInteractionSlot* HierarchicalInteractionSlot::GetEmptySlot() const {
    // Only the references are searched, so no place is offered before Init has filled them.
    for (const auto& ref : _placeRefs)
        if (InnerInteractionSlot* place = ref.Get(); place && place->IsAvailable()) return place;
    return nullptr;
}

bool HierarchicalInteractionSlot::IsAvailable() const {
    return _isActive && GetEmptySlot() != nullptr;
}

void HierarchicalInteractionSlot::AddChildToPerform(IChild* child) {
    InnerInteractionSlot* place = child ? GetEmptySlot() : nullptr;
    // With no child or no free place the call does nothing, so callers should check IsAvailable
    // first.
    if (!place) return;
    place->AddChildToPerform(child);
    place->SlotTaskCompletedEvent.Subscribe(
        this, static_cast<void (HierarchicalInteractionSlot::*)(InnerInteractionSlot&)>(
                  &HierarchicalInteractionSlot::OnCompletedTaskHandler));
    _jobs.push_back({child, place, place});
}

void HierarchicalInteractionSlot::Perform() {
    // A place's portion can complete its child's task, which removes that place's job (and only that
    // one) from the list: the walk then stays at the same index.
    for (size_t i = 0; i < _jobs.size();) {
        InnerInteractionSlot* place = _jobs[i].SlotRef.Get();
        if (!place) {
            _jobs.erase(_jobs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        place->Perform();
        // With jobs A and B, if A completes at index 0, B moves to index 0; the slot there is no
        // longer A, so i stays and B is performed next.
        if (i < _jobs.size() && _jobs[i].Slot == place) ++i;
    }
}

void HierarchicalInteractionSlot::OnCompletedTaskHandler(InnerInteractionSlot& completedSlot) {
    completedSlot.SlotTaskCompletedEvent.Unsubscribe(
        this, static_cast<void (HierarchicalInteractionSlot::*)(InnerInteractionSlot&)>(
                  &HierarchicalInteractionSlot::OnCompletedTaskHandler));
    auto it = std::find_if(_jobs.begin(), _jobs.end(),
                           [&](const ChildJob& job) { return job.Slot == &completedSlot; });
    if (it != _jobs.end()) _jobs.erase(it);
}

void HierarchicalInteractionSlot::OnDestroy() {
    for (const auto& ref : _placeRefs)
        if (InnerInteractionSlot* place = ref.Get()) {
            // Each living place is unsubscribed, whether or not it has a job, so none can call
            // back into a destroyed table.
            place->SlotTaskCompletedEvent.Unsubscribe(
                this, static_cast<void (HierarchicalInteractionSlot::*)(InnerInteractionSlot&)>(
                          &HierarchicalInteractionSlot::OnCompletedTaskHandler));
            place->Clear();
        }
    PurchasableRoomSlot::OnDestroy();
}

}  // namespace LevelEnvironment::Room
