/*
 * Registers DiningRoomZone as a component; its room behaviour comes from InteractionRoom.
 */
#include "rooms/DiningRoomZone.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::DiningRoom::DiningRoomZone, "DiningRoomZone");
