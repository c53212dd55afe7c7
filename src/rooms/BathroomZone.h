// The Bathroom scene object's room: an InteractionRoom in every respect; its _roomType tells what it does.
#pragma once

#include "rooms/InteractionRoom.h"

namespace LevelEnvironment::Room::Bathroom {

class BathroomZone final : public InteractionRoom {
  public:
    static void Reflect(engine::ComponentType<BathroomZone>& t) { t.Base<InteractionRoom>(); }
};

}  // namespace LevelEnvironment::Room::Bathroom
