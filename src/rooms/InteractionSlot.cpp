/*
 * Binds a purchasable slot to the helpers that serve one child: AssignChild takes the child in,
 * StartProcessOf starts it, and Perform hands over to PerformOverTime.
 */
#include "rooms/InteractionSlot.h"

namespace LevelEnvironment::Room {

void InteractionSlot::Reflect(engine::ComponentType<InteractionSlot>& t) {
    t.Base<PurchasableRoomSlot>();
}

void InteractionSlot::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int price) {
    PurchasableRoomSlot::Init(roomType, gatheringPoint, price);
    _roomType = roomType;
    _gatheringPoint = gatheringPoint;
    // Empty does not yet mean available: the base Init left _isActive false, so IsAvailable waits
    // for StartWork.
    _isEmpty = true;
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

}  // namespace LevelEnvironment::Room
