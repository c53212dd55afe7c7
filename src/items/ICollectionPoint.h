// A place the player takes items from (the food point).
#pragma once

#include "items/IGameItem.h"

namespace LevelEnvironment::GameItems {

class ICollectionPoint {
  public:
    virtual ~ICollectionPoint() = default;

    virtual int ItemAmount() const = 0;  // items ready to be taken
    // The ready item, which the point forgets; none when nothing is ready.
    virtual IGameItem* GetItem() = 0;
};

}  // namespace LevelEnvironment::GameItems
