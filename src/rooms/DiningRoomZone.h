// The DiningRoom scene object's room: an InteractionRoom in every respect; its _roomType tells what it does.
#pragma once

#include "rooms/InteractionRoom.h"

namespace LevelEnvironment::Room::DiningRoom {

class DiningRoomZone final : public InteractionRoom {
  public:
    static void Reflect(engine::ComponentType<DiningRoomZone>& t) { t.Base<InteractionRoom>(); }
};

}  // namespace LevelEnvironment::Room::DiningRoom
