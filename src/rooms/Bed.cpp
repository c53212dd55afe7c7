/*
 * Registers Bed as a component; its slot behaviour comes from InteractionSlot.
 */
#include "rooms/Bed.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::Bedroom::Bed, "Bed");
