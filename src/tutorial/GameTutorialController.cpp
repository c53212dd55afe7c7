/*
 * Owns the tutorial's states and forwards start, stop and switching to the current one.
 * Construction only selects the first state; StartTutorial starts it, which lets the owner
 * subscribe to TutorialCompletedEvent in between.
 */
#include "tutorial/GameTutorialController.h"
#include "audio/SoundEvents.h"

#include "frame/StateMachine.h"
#include "tutorial/states/TutorialChildrenVisitRoomState.h"
#include "tutorial/states/TutorialSlotPurchaseState.h"
#include "tutorial/states/TutorialTakeMoneyState.h"

namespace Gameplay::Tutorial {

using namespace FSM::States;

GameTutorialController::GameTutorialController(
    LevelEnvironment::GameItems::Money::MoneySpawner* moneySpawner,
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* childrenReceptionArea,
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* childrenReturnArea,
    LevelEnvironment::CharacterFactory::CharacterSpawner* characterSpawner,
    Characters::Player::ITutorialPlayer* player, Core::Input::VirtualGamepadInputManager* inputManager,
    Tutorial::NavigationArrow* navigationArrow, Tutorial::ArrowPointer* arrowPointer,
    std::vector<LevelEnvironment::Room::IRoomInfo*> interactionRooms,
    LevelEnvironment::GameItems::Food::IFoodDistributionInfo* foodDistributionInfo,
    Tutorial::TutorialCameraController* tutorialCameraController)
    : _moneySpawner(moneySpawner),
      _navigationArrow(navigationArrow),
      _arrowPointer(arrowPointer),
      _tutorialCameraController(tutorialCameraController),
      _characterSpawner(characterSpawner),
      _player(player),
      _inputManager(inputManager),
      _interactionRooms(std::move(interactionRooms)),
      _foodDistributionInfo(foodDistributionInfo),
      _childrenReceptionArea(childrenReceptionArea),
      _childrenReturnArea(childrenReturnArea) {
    // The states are made in the body, after the initialiser list has stored the collaborators,
    // because each receives this controller. The first one pushed is where the tutorial begins.
    _allStates.push_back(std::make_unique<TutorialTakeMoneyState>(*this, *this));
    _allStates.push_back(std::make_unique<TutorialSlotPurchaseState>(*this, *this));
    _allStates.push_back(std::make_unique<TutorialChildrenVisitRoomState>(*this, *this));
    // A plain pointer into _allStates, which keeps ownership, so the states must stay in that list
    // while it is in use.
    _currentState = _allStates.front().get();
}

GameTutorialController::~GameTutorialController() = default;

void GameTutorialController::StartTutorial() {
    if (_currentState) _currentState->OnStart();
}

void GameTutorialController::Clear() {
    // Stops the current state only; the state objects remain until the controller is destroyed.
    if (_currentState) _currentState->OnStop();
}

void GameTutorialController::SwitchState(std::type_index stateType) {
    SwitchToStateOfType(_allStates, _currentState, stateType);
    Services::Audio::RaiseSound(Services::Events::SoundCue::TutorialStep);
}

void GameTutorialController::TutorialCompleted() {
    // GameProcessTutorial unsubscribes its handler while this raise is still running, so the event
    // has to allow removal during a raise.
    if (TutorialCompletedEvent.HasSubscribers()) TutorialCompletedEvent.Raise();
}

}  // namespace Gameplay::Tutorial
