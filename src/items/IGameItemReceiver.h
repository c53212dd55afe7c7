// A place the player gives items to (a table place).
#pragma once

#include <glm/glm.hpp>

#include "items/IGameItem.h"

namespace LevelEnvironment::GameItems {

class IGameItemReceiver {
  public:
    virtual ~IGameItemReceiver() = default;

    virtual glm::vec3 MyPosition() const = 0;
    virtual GameItemType Type() const = 0;  // the kind it accepts
    virtual IGameItem* Item() const = 0;    // the item it holds; may be none
    virtual bool IsReceiverActive() const = 0;
    // Takes over the item and animates it into place.
    virtual void Add(IGameItem& item) = 0;
};

}  // namespace LevelEnvironment::GameItems
