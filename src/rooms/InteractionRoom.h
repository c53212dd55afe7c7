// A room of the level as the game process drives it: its room type (the save key), Init from the room's
// saved slot records, OnUpdate every frame while the level runs, GetRoomData when the level saves.
//
// This is the room's frame only. Its slots, queue, gathering point and purchases come with the rooms
// themselves; until then a room keeps the records it was initialised with and reports them back
// unchanged, which is exactly what a room in which nothing was bought saves.
#pragma once

#include <vector>

#include "data/InteractionSlotData.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "rooms/ISaveRoomData.h"
#include "settings/VisitRoomType.h"
#include "settings/VisitRoomTypeNames.h"

namespace LevelEnvironment::Room {

class InteractionRoom : public engine::Component, public ISaveRoomData {
  public:
    VisitRoomType RoomType() const { return _roomType; }

    // Called once by the game process before the level starts; record i sets up slot i.
    void Init(std::vector<Services::Data::Player::RoomInfo::InteractionSlotData> interactionObjectInfo);
    // Every frame while the level runs.
    void OnUpdate();
    // One record per slot, in slot order.
    std::vector<Services::Data::Player::RoomInfo::InteractionSlotData> GetRoomData() const override;

    bool IsInitialized() const { return _isInitialized; }

    static void Reflect(engine::ComponentType<InteractionRoom>& t);

  private:
    VisitRoomType _roomType = VisitRoomType::BATHROOM;  // designer-set
    std::vector<Services::Data::Player::RoomInfo::InteractionSlotData> _slotRecords;
    bool _isInitialized = false;
};

}  // namespace LevelEnvironment::Room
