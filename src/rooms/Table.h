// A dining table: a slot of places, bought as one.
#pragma once

#include "rooms/HierarchicalInteractionSlot.h"

namespace LevelEnvironment::Room::DiningRoom {

class Table final : public HierarchicalInteractionSlot {
  public:
    static void Reflect(engine::ComponentType<Table>& t) { t.Base<HierarchicalInteractionSlot>(); }
};

}  // namespace LevelEnvironment::Room::DiningRoom
