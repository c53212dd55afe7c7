// A bed: a child sleeps on it; no effect of its own.
#pragma once

#include "rooms/InteractionSlot.h"

namespace LevelEnvironment::Room::Bedroom {

class Bed final : public InteractionSlot {
  public:
    static void Reflect(engine::ComponentType<Bed>& t) { t.Base<InteractionSlot>(); }
};

}  // namespace LevelEnvironment::Room::Bedroom
