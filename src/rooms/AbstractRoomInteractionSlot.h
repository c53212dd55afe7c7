// The common base of every room slot: one place where one child at a time performs the room's task.
//
// Work cycle of a slot: free -> called (AssignChild: the child is told to come) -> seating (the child
// arrived, StartProcess moves it onto the origin and turns it, 0.2 s) -> performing (the owner's Perform
// feeds the child's task) -> releasing (the task is full; after the completion delay the child is sent
// to the room's gathering point and the slot is free again, from the next frame on).
//
// The release is an awaitable task with its own cancellation source; a new completion replaces the
// source without cancelling it, and only the slot's destruction (or Clear) cancels it. The slot keeps a
// weak reference to the assigned child's object, so a teardown never unsubscribes from a child that is
// already gone.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "data/SlotState.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "settings/IChildrenInteractableSlot.h"
#include "settings/VisitRoomType.h"

namespace Gameplay::Characters::Children {
class IChild;
}
namespace LevelEnvironment {
class GatheringPoint;
}

namespace LevelEnvironment::Room {

class AbstractRoomInteractionSlot : public engine::Component {
  public:
    using IChild = Gameplay::Characters::Children::IChild;
    using SlotState = Services::Data::Player::RoomInfo::SlotState;

    static void Reflect(engine::ComponentType<AbstractRoomInteractionSlot>& t);

    int Level() const { return _level; }  // always 0
    int Price() const { return _price; }  // the full price of the saved record
    SlotState State() const { return _state; }

    // Working and able to take the head of the room's queue now.
    virtual bool IsAvailable() const = 0;
    // Working (for a table place: initialised).
    virtual bool IsActive() const = 0;
    // Base: Level 0, the price, not active.
    virtual void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price);
    // Takes the child (none: nothing happens) and calls it to the slot.
    virtual void AddChildToPerform(IChild* child) = 0;
    // Every frame, from the room.
    virtual void Perform() = 0;

    // The child the slot serves now, or none.
    IChild* CurrentChild() const { return _currentChild; }
    bool IsProcessRun() const { return _isProcessRun; }
    engine::Transform& Origin() const;

  protected:
    // Seats the assigned child: moves it onto the origin in 0.1 s, then turns it to the origin's
    // rotation in 0.1 s; it performs from then on if it is still the child given here.
    void StartProcessOf(IChild& child);
    glm::vec3 InteractionPosition() const;
    // Assigns the child, tells it to visit this slot and listens for its task completion.
    void AssignChild(IChild& child, IChildrenInteractableSlot& asSlot);
    // The performing frame of a slot that progresses with time: faces the child the slot's way, adds
    // _performSpeed x frame time to its task and runs the variant's effect. The frame's share is the
    // step of speed x ticks performed / 60 (each end rounded to a float), so the shares add up without
    // drift: a task of m units ends on the frame ceil(m / speed x 60) of performing, as a wait would.
    void PerformOverTime(IChildrenInteractableSlot& asSlot);

    // The child's TaskCompletedEvent: a task of this room type starts the release after the delay.
    virtual void OnCompletedTaskHandler(VisitRoomType type);
    // Every performing frame / at the release (and when a slot is closed): the variant's effect.
    virtual void RunExecute() {}
    virtual void StopExecute() {}

    void SetLevel(int level) { _level = level; }
    void SetPrice(int price) { _price = price; }
    void SetState(SlotState state) { _state = state; }
    // Cancels and disposes the pending release, if any.
    void CancelRelease();
    void OnDestroy() override;

    float _performSpeed = 0.5f;                         // task units per second of game time, >= 0
    engine::Ticks _performedTicks = 0;                  // game ticks the current child has performed here
    float _completedDelay = 1.0f;                       // seconds between completion and release, 0..86400
    engine::Transform* _origin = nullptr;               // designer-set; none: the slot's own transform
    VisitRoomType _roomType = VisitRoomType::BATHROOM;  // set by Init
    IChild* _currentChild = nullptr;                    // may be none
    bool _isProcessRun = false;
    GatheringPoint* _gatheringPoint = nullptr;  // set by Init; may be none
    bool _isEmpty = true;
    std::optional<engine::CancellationTokenSource> _cts;  // of the pending release

  private:
    void UnsubscribeFromChild();
    static engine::Task<> ReturnChildToGatheringPointAsync(engine::WeakRef<AbstractRoomInteractionSlot> self,
                                                           double seconds, engine::CancellationToken token);

    int _level = 0;
    int _price = 0;
    SlotState _state = SlotState::CLOSE;
    engine::WeakRef<engine::GameObject> _currentChildObject;  // beside _currentChild
};

}  // namespace LevelEnvironment::Room
