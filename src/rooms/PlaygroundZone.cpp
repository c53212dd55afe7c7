/*
 * Registers the playground's room with the engine; its behaviour is all inherited from
 * InteractionRoom.
 */
#include "rooms/PlaygroundZone.h"

ENGINE_REGISTER_COMPONENT(LevelEnvironment::Room::Playground::PlaygroundZone, "PlaygroundZone");
