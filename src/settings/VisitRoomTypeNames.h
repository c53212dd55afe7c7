// Room types by name in scene and template files ("_roomType": "DINING_ROOM"); only the five values are
// accepted, as names or as their numbers.
#pragma once

#include "engine/ComponentRegistry.h"
#include "settings/VisitRoomType.h"

namespace LevelEnvironment::Room {

ENGINE_ENUM_NAMES(VisitRoomType, {"BATHROOM", VisitRoomType::BATHROOM},
                  {"PLAYGROUND", VisitRoomType::PLAYGROUND}, {"DINING_ROOM", VisitRoomType::DINING_ROOM},
                  {"BEDROOM", VisitRoomType::BEDROOM}, {"EXIT", VisitRoomType::EXIT});

}  // namespace LevelEnvironment::Room
