/*
 * Registers BedroomZone as a component; its room behaviour comes from InteractionRoom.
 */
#include "rooms/BedroomZone.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::Bedroom::BedroomZone, "BedroomZone");
