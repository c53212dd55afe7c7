// A room: the place where children perform one kind of task (bathing, playing, eating, sleeping).
//
// The player puts children in (AddChild); each walks to a scattered place in front of the room's
// entrance and waits. Every frame (OnUpdate, from the game process, rooms in the designer's order) the
// room offers the head of its queue to its slots in index order, while the head has arrived
// (IN_QUEUE): each available slot takes at most one child per frame, so several slots may take a child
// each in one frame, the lowest index first. A head that is still walking keeps everyone behind it
// waiting. Every slot is performed every frame.
//
// Init sets up slot i from saved record i, over the records: slots beyond the last record stay as the
// scene built them (never available, never opened for purchase: they have no price). A room given more
// records than it has slots sets up the slots it has and logs a warning. Buying a slot makes it work,
// opens the lowest-index slot that does not work yet for purchase and raises OpenSlotEvent.
#pragma once

#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "data/InteractionSlotData.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "rooms/IRoomInfo.h"
#include "rooms/ISaveRoomData.h"
#include "settings/IRoom.h"
#include "settings/VisitRoomType.h"

namespace LevelEnvironment {
class GatheringPoint;
}

namespace LevelEnvironment::Room {

class AbstractRoomInteractionSlot;

class InteractionRoom : public engine::Component, public IRoom, public ISaveRoomData, public IRoomInfo {
  public:
    using IChild = Gameplay::Characters::Children::IChild;
    using InteractionSlotData = Services::Data::Player::RoomInfo::InteractionSlotData;

    static void Reflect(engine::ComponentType<InteractionRoom>& t);

    // Once, from the game process, before the level starts; record i sets up slot i.
    void Init(std::vector<InteractionSlotData> interactionObjectInfo);
    // Every frame while the level runs.
    void OnUpdate();

    // IRoom
    VisitRoomType RoomType() const override { return _roomType; }
    void AddChild(IChild& child) override;

    // One record per slot, in slot order (Level, ID = index, full Price, State).
    std::vector<InteractionSlotData> GetRoomData() const override;

    // IRoomInfo
    int EnterRoomCount() const override { return _enterRoomCount; }
    int ExitRoomCount() const override;
    int TakenChildCount() const override;
    engine::Transform& EnterPoint() const override { return GetTransform(); }
    engine::Transform* ExitPoint() const override;
    engine::Transform* NextPurchasedSlot() const override;
    engine::Transform* OpenedSlot() const override;
    engine::Event<InteractionRoom&>& OpenSlotEvent() override { return _openSlotEvent; }
    void SetActiveInteractionSlots(bool isActive) override;

    // Lays the queue out as a straight line from its head (the room's own flow keeps the scatter).
    void RefreshPositionInQueue();
    // Point `positionIndex` of that line: the queue origin for 0 and below, then _queueOffsetDistance
    // apart backwards.
    glm::vec3 GetQueuePosition(int positionIndex) const;

    // Raised after OpenSlotEvent, once every subscriber of that has seen the purchase: the game process
    // checks the level's completion here.
    engine::Event<InteractionRoom&> PurchaseSettledEvent;

    bool IsInitialized() const { return _isInitialized; }
    // The room has slots and every one of them works (empty entries do not count).
    bool IsAllSlotsWork() const;
    // The slots in index order; none for a slot whose object is gone.
    std::vector<AbstractRoomInteractionSlot*> InteractionSlots() const;
    // The same one at a time, for readers that look every frame and must not allocate: slot i, or none
    // when the designer left the entry empty or its object is gone.
    size_t SlotCount() const { return _interactionSlots.size(); }
    AbstractRoomInteractionSlot* SlotAt(size_t i) const;
    const std::deque<IChild*>& ChildrenQueue() const { return _childrenQueue; }
    GatheringPoint* GetGatheringPoint() const { return _gatheringPoint; }
    // The head of the waiting line (the room itself when none is set); it faces the slots.
    engine::Transform& QueueOrigin() const;

  protected:
    void OnCreate() override { TrackSlots(); }
    void OnDestroy() override;

  private:
    void TrackSlots();
    void SetupInteractionSlot(AbstractRoomInteractionSlot& slot, const InteractionSlotData& record);
    void OnSlotBuyHandler(AbstractRoomInteractionSlot& slot);
    void OpenNextSltForPurchase();
    void TryPerform();
    bool IsChildReady() const;
    glm::vec3 GetRandomPosition(IChild& child) const;

    int _enterRoomCount = 0;                            // children ever added; never reset
    VisitRoomType _roomType = VisitRoomType::BATHROOM;  // designer-set
    engine::Transform* _queueOrigin = nullptr;  // designer-set head of the line; none: the room itself
    GatheringPoint* _gatheringPoint = nullptr;  // designer-set exit; may be none (logged at Init)
    std::vector<AbstractRoomInteractionSlot*> _interactionSlots;          // designer-set; index = saved ID
    std::vector<engine::WeakRef<AbstractRoomInteractionSlot>> _slotRefs;  // beside it, from creation on
    float _queueOffsetDistance = 1.5f;        // metres between places of the straight line
    float _childPositionRandomRadius = 0.5f;  // metres of scatter per waiting child
    std::deque<IChild*> _childrenQueue;       // first in, first out
    engine::Event<InteractionRoom&> _openSlotEvent;
    bool _isInitialized = false;
    size_t _initializedSlotCount = 0;  // slots 0 .. count-1 were set up from a record
};

}  // namespace LevelEnvironment::Room
