// A place into which the player puts carried children: a room, or the return area (room type EXIT).
#pragma once

#include "settings/ContractTypes.h"
#include "settings/VisitRoomType.h"

namespace LevelEnvironment::Room {

class IRoom {
  public:
    virtual ~IRoom() = default;

    virtual VisitRoomType RoomType() const = 0;
    virtual void AddChild(Gameplay::Characters::Children::IChild& child) = 0;
};

}  // namespace LevelEnvironment::Room
