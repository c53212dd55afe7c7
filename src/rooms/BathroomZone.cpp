/*
 * Registers BathroomZone as a component; its room behaviour comes from InteractionRoom.
 */
#include "rooms/BathroomZone.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::Bathroom::BathroomZone, "BathroomZone");
