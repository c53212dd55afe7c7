// The saved record of one room slot. A room's data is an array of these, one per slot in the room's slot
// order: slot number i is set up from record number i.
#pragma once

#include "data/SlotState.h"

namespace engine {
template <class T>
class RecordType;
}

namespace Services::Data::Player::RoomInfo {

struct InteractionSlotData {
    int Level = 0;  // the slot's level; 0 in every default record
    int ID = 0;     // the slot's index within its room, from 0
    int Price = 0;  // purchase price asked by the slot's pay zone; money already paid in is not stored
    SlotState CurrentState = SlotState::CLOSE;  // stored as given, values outside the enumeration included

    bool operator==(const InteractionSlotData&) const = default;
    // The stored form: {"Level":..,"ID":..,"Price":..,"CurrentState":..}, every field given.
    static void Reflect(engine::RecordType<InteractionSlotData>& t);
};

}  // namespace Services::Data::Player::RoomInfo
