// The purchase state of a room slot, stored as one byte in the saved slot records.
#pragma once

#include <cstdint>

namespace Services::Data::Player::RoomInfo {

enum class SlotState : std::uint8_t {
    CLOSE = 0,    // not yet buyable
    CAN_BUY = 1,  // its pay zone accepts money
    WORK = 2,     // bought; children use it
};

}  // namespace Services::Data::Player::RoomInfo
