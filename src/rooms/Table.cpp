/*
 * Registers the dining table with the engine; its behaviour comes from
 * HierarchicalInteractionSlot.
 */
#include "rooms/Table.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::DiningRoom::Table, "Table");
