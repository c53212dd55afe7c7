#include "rooms/InteractionRoom.h"

namespace LevelEnvironment::Room {

using Services::Data::Player::RoomInfo::InteractionSlotData;

ENGINE_REGISTER_COMPONENT(InteractionRoom, "InteractionRoom");

void InteractionRoom::Reflect(engine::ComponentType<InteractionRoom>& t) {
    t.Field("_roomType", &InteractionRoom::_roomType);
}

void InteractionRoom::Init(std::vector<InteractionSlotData> interactionObjectInfo) {
    _slotRecords = std::move(interactionObjectInfo);
    _isInitialized = true;
}

void InteractionRoom::OnUpdate() {}

std::vector<InteractionSlotData> InteractionRoom::GetRoomData() const {
    std::vector<InteractionSlotData> records = _slotRecords;
    for (size_t i = 0; i < records.size(); ++i) records[i].ID = static_cast<int>(i);
    return records;
}

}  // namespace LevelEnvironment::Room
