// A slot made of places (a dining table): bought as one slot through its own pay zone, it seats each
// child at its first free place and performs only the places that serve a child. A place whose child
// completed its task leaves the table's jobs at once (no more eating), while its release runs on. Bought and
// shown as PurchasableRoomSlot says.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "rooms/PurchasableRoomSlot.h"

namespace LevelEnvironment::Room {

class InnerInteractionSlot;

class HierarchicalInteractionSlot : public PurchasableRoomSlot {
  public:
    struct ChildJob {
        IChild* Child = nullptr;
        InnerInteractionSlot* Slot = nullptr;
        engine::WeakRef<InnerInteractionSlot>
            SlotRef;  // beside Slot: a place whose object is gone is dropped
    };

    static void Reflect(engine::ComponentType<HierarchicalInteractionSlot>& t);

    bool IsAvailable() const override;
    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;
    void AddChildToPerform(IChild* child) override;
    void Perform() override;

    // The places in order; none for a place whose object is gone.
    std::vector<InnerInteractionSlot*> Places() const;
    // The same one at a time, for readers that look every frame and must not allocate.
    size_t PlaceCount() const { return _slots.size(); }
    InnerInteractionSlot* PlaceAt(size_t i) const;
    const std::vector<ChildJob>& Jobs() const { return _jobs; }

  protected:
    void OnDestroy() override;

  private:
    InnerInteractionSlot* GetEmptySlot() const;
    void OnCompletedTaskHandler(InnerInteractionSlot& completedSlot);

    std::vector<InnerInteractionSlot*> _slots;                      // designer-set places, in order
    std::vector<ChildJob> _jobs;                                    // places serving a child now
    std::vector<engine::WeakRef<InnerInteractionSlot>> _placeRefs;  // beside _slots, from Init on
};

}  // namespace LevelEnvironment::Room
