// What the tutorial's states may reach of the level: the collaborators handed over by the tutorial process,
// and the call that ends the tutorial.
#pragma once

#include <vector>

namespace Gameplay::Characters::Player {
class ITutorialPlayer;
}
namespace Core::Input {
class VirtualGamepadInputManager;
}
namespace LevelEnvironment::CharacterFactory {
class CharacterSpawner;
}
namespace LevelEnvironment::Room {
class IRoomInfo;
}
namespace LevelEnvironment::Room::Lobby {
class ChildrenReceptionArea;
class ChildrenReturnArea;
}  // namespace LevelEnvironment::Room::Lobby
namespace LevelEnvironment::GameItems::Food {
class IFoodDistributionInfo;
}
namespace LevelEnvironment::GameItems::Money {
class MoneySpawner;
}

namespace Gameplay::Tutorial {
class NavigationArrow;
class ArrowPointer;
class TutorialCameraController;
}  // namespace Gameplay::Tutorial

namespace Gameplay::Tutorial::FSM {

// Every collaborator may be none when the scene does not link it; a state then skips what needs it.
class ITutorialController {
  public:
    virtual ~ITutorialController() = default;

    virtual LevelEnvironment::GameItems::Money::MoneySpawner* MoneySpawner() const = 0;
    virtual Tutorial::NavigationArrow* NavigationArrow() const = 0;
    virtual Tutorial::ArrowPointer* ArrowPointer() const = 0;
    virtual Tutorial::TutorialCameraController* TutorialCameraController() const = 0;
    virtual LevelEnvironment::CharacterFactory::CharacterSpawner* CharacterSpawner() const = 0;
    virtual Characters::Player::ITutorialPlayer* Player() const = 0;
    virtual Core::Input::VirtualGamepadInputManager* InputManager() const = 0;
    // In the game process's order; the steps treat [2] as the dining room.
    virtual const std::vector<LevelEnvironment::Room::IRoomInfo*>& InteractionRooms() const = 0;
    virtual LevelEnvironment::GameItems::Food::IFoodDistributionInfo* FoodDistributionInfo() const = 0;
    virtual LevelEnvironment::Room::Lobby::ChildrenReceptionArea* ChildrenReceptionArea() const = 0;
    virtual LevelEnvironment::Room::Lobby::ChildrenReturnArea* ChildrenReturnArea() const = 0;

    virtual void TutorialCompleted() = 0;
};

}  // namespace Gameplay::Tutorial::FSM
