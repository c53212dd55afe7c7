// A place inside a slot made of several places (a table's seat): active from its Init on, it serves one
// child at a time like any slot, and tells its owner when its child completed the task.
#pragma once

#include "engine/Event.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "settings/IChildrenInteractableSlot.h"

namespace LevelEnvironment::Room {

class InnerInteractionSlot : public AbstractRoomInteractionSlot, public IChildrenInteractableSlot {
  public:
    static void Reflect(engine::ComponentType<InnerInteractionSlot>& t) {
        t.Base<AbstractRoomInteractionSlot>();
    }

    bool IsActive() const override { return _isActive; }
    bool IsAvailable() const override { return _isActive && _isEmpty; }
    // Room type, gathering point and emptiness only: a place keeps Level, Price and State at their
    // defaults.
    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;
    void AddChildToPerform(IChild* child) override;
    // A place that progresses with time (a table place overrides this).
    void Perform() override;

    glm::vec3 GetInteractionPosition(IChild& child) override;
    void StartProcess(IChild& child) override;

    // Cancels and disposes the pending release.
    void Clear() { CancelRelease(); }

    // Raised when the child at this place completed its task of the place's room type.
    engine::Event<InnerInteractionSlot&> SlotTaskCompletedEvent;

  protected:
    void OnCompletedTaskHandler(VisitRoomType type) override;

  private:
    bool _isActive = false;
};

}  // namespace LevelEnvironment::Room
