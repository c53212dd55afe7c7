/*
 * Registers the slide with the engine; its behaviour comes from AnimatedInteractionSlot.
 */
#include "rooms/Slide.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::Playground::Slide, "Slide");
