// The Playground scene object's room: an InteractionRoom in every respect; its _roomType tells what it does.
#pragma once

#include "rooms/InteractionRoom.h"

namespace LevelEnvironment::Room::Playground {

class PlaygroundZone final : public InteractionRoom {
  public:
    static void Reflect(engine::ComponentType<PlaygroundZone>& t) { t.Base<InteractionRoom>(); }
};

}  // namespace LevelEnvironment::Room::Playground
