// What the game process asks of a room when it saves: the room's slot records, one per slot.
#pragma once

#include <vector>

#include "data/InteractionSlotData.h"

namespace LevelEnvironment::Room {

class ISaveRoomData {
  public:
    virtual ~ISaveRoomData() = default;
    virtual std::vector<Services::Data::Player::RoomInfo::InteractionSlotData> GetRoomData() const = 0;
};

}  // namespace LevelEnvironment::Room
