// The player as the tutorial's steps see it: what it carries and how much food it has delivered.
#pragma once

namespace Gameplay::Characters::Player {

class ITutorialPlayer {
  public:
    virtual ~ITutorialPlayer() = default;
    virtual int ChildrenInHandCount() const = 0;
    virtual bool IsFoodExist() const = 0;
    virtual int FoodDeliveredCount() const = 0;
};

}  // namespace Gameplay::Characters::Player
