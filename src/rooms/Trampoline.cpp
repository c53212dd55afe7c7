/*
 * Registers the trampoline with the engine; its behaviour comes from AnimatedInteractionSlot.
 */
#include "rooms/Trampoline.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::Playground::Trampoline, "Trampoline");
