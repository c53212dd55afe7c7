// A purchasable single slot (a bath, a bed, a slide, a trampoline): one child at a time, bought and shown
// as PurchasableRoomSlot says.
#pragma once

#include "rooms/PurchasableRoomSlot.h"
#include "settings/IChildrenInteractableSlot.h"

namespace LevelEnvironment::Room {

class InteractionSlot : public PurchasableRoomSlot, public IChildrenInteractableSlot {
  public:
    static void Reflect(engine::ComponentType<InteractionSlot>& t);

    bool IsAvailable() const override { return _isActive && _isEmpty; }
    void Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) override;
    void AddChildToPerform(IChild* child) override;
    void Perform() override;

    glm::vec3 GetInteractionPosition(IChild& child) override;
    void StartProcess(IChild& child) override;
};

}  // namespace LevelEnvironment::Room
