/*
 * Serves one child at a time at a fixed position, handing the assignment and timed work to the
 * base class and reporting completion to the owner through an event.
 */
#include "rooms/InnerInteractionSlot.h"

namespace LevelEnvironment::Room {

void InnerInteractionSlot::Init(VisitRoomType roomType, GatheringPoint* gatheringPoint, int) {
    _isActive = true;
    _roomType = roomType;
    _gatheringPoint = gatheringPoint;
    _isEmpty = true;
}

void InnerInteractionSlot::AddChildToPerform(IChild* child) {
    if (!child) return;
    AssignChild(*child, *this);
}

void InnerInteractionSlot::Perform() {
    PerformOverTime(*this);
}

glm::vec3 InnerInteractionSlot::GetInteractionPosition(IChild&) {
    return InteractionPosition();
}

void InnerInteractionSlot::StartProcess(IChild& child) {
    StartProcessOf(child);
}

void InnerInteractionSlot::OnCompletedTaskHandler(VisitRoomType type) {
    AbstractRoomInteractionSlot::OnCompletedTaskHandler(type);
    // Raised after the base class has handled the completion, and only for this place's own room
    // type; other task types pass silently.
    if (type == _roomType) SlotTaskCompletedEvent.Raise(*this);
}

}  // namespace LevelEnvironment::Room
