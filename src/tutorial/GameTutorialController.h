// The tutorial's state machine: three states made once, entered once each, in this order - take the money,
// buy one slot in every room, bring the first children through every room to the return area. The
// controller is both the states' context (SwitchState) and their view of the level.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "tutorial/ArrowPointer.h"
#include "tutorial/ITutorialContextSwitcher.h"
#include "tutorial/ITutorialController.h"
#include "tutorial/NavigationArrow.h"
#include "tutorial/TutorialState.h"

namespace Gameplay::Tutorial {

class GameTutorialController final : public FSM::ITutorialContextSwitcher, public FSM::ITutorialController {
  public:
    GameTutorialController(LevelEnvironment::GameItems::Money::MoneySpawner* moneySpawner,
                           LevelEnvironment::Room::Lobby::ChildrenReceptionArea* childrenReceptionArea,
                           LevelEnvironment::Room::Lobby::ChildrenReturnArea* childrenReturnArea,
                           LevelEnvironment::CharacterFactory::CharacterSpawner* characterSpawner,
                           Characters::Player::ITutorialPlayer* player,
                           Core::Input::VirtualGamepadInputManager* inputManager,
                           Tutorial::NavigationArrow* navigationArrow, Tutorial::ArrowPointer* arrowPointer,
                           std::vector<LevelEnvironment::Room::IRoomInfo*> interactionRooms,
                           LevelEnvironment::GameItems::Food::IFoodDistributionInfo* foodDistributionInfo,
                           Tutorial::TutorialCameraController* tutorialCameraController);
    ~GameTutorialController() override;

    // Starts the current state (the first one), if any.
    void StartTutorial();
    // Stops the current state, if any; it stays current.
    void Clear();

    using FSM::ITutorialContextSwitcher::SwitchState;
    void SwitchState(std::type_index stateType) override;

    FSM::TutorialState* CurrentState() const { return _currentState; }

    // ITutorialController
    LevelEnvironment::GameItems::Money::MoneySpawner* MoneySpawner() const override { return _moneySpawner; }
    // None once the scene object is gone.
    Tutorial::NavigationArrow* NavigationArrow() const override { return _navigationArrow.Get(); }
    Tutorial::ArrowPointer* ArrowPointer() const override { return _arrowPointer.Get(); }
    Tutorial::TutorialCameraController* TutorialCameraController() const override {
        return _tutorialCameraController;
    }
    LevelEnvironment::CharacterFactory::CharacterSpawner* CharacterSpawner() const override {
        return _characterSpawner;
    }
    Characters::Player::ITutorialPlayer* Player() const override { return _player; }
    Core::Input::VirtualGamepadInputManager* InputManager() const override { return _inputManager; }
    const std::vector<LevelEnvironment::Room::IRoomInfo*>& InteractionRooms() const override {
        return _interactionRooms;
    }
    LevelEnvironment::GameItems::Food::IFoodDistributionInfo* FoodDistributionInfo() const override {
        return _foodDistributionInfo;
    }
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* ChildrenReceptionArea() const override {
        return _childrenReceptionArea;
    }
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* ChildrenReturnArea() const override {
        return _childrenReturnArea;
    }
    // Raises TutorialCompletedEvent.
    void TutorialCompleted() override;

    engine::Event<> TutorialCompletedEvent;

  private:
    LevelEnvironment::GameItems::Money::MoneySpawner* _moneySpawner;
    engine::WeakRef<Tutorial::NavigationArrow> _navigationArrow;
    engine::WeakRef<Tutorial::ArrowPointer> _arrowPointer;
    Tutorial::TutorialCameraController* _tutorialCameraController;
    LevelEnvironment::CharacterFactory::CharacterSpawner* _characterSpawner;
    Characters::Player::ITutorialPlayer* _player;
    Core::Input::VirtualGamepadInputManager* _inputManager;
    std::vector<LevelEnvironment::Room::IRoomInfo*> _interactionRooms;
    LevelEnvironment::GameItems::Food::IFoodDistributionInfo* _foodDistributionInfo;
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* _childrenReceptionArea;
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* _childrenReturnArea;

    std::vector<std::unique_ptr<FSM::TutorialState>> _allStates;  // made once, in their order of play
    FSM::TutorialState* _currentState = nullptr;                  // may be none
};

}  // namespace Gameplay::Tutorial
