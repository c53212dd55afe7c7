// The Bedroom scene object's room: an InteractionRoom in every respect; its _roomType tells what it does.
#pragma once

#include "rooms/InteractionRoom.h"

namespace LevelEnvironment::Room::Bedroom {

class BedroomZone final : public InteractionRoom {
  public:
    static void Reflect(engine::ComponentType<BedroomZone>& t) { t.Base<InteractionRoom>(); }
};

}  // namespace LevelEnvironment::Room::Bedroom
