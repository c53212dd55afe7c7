/*
 * Runs the tutorial level on top of GameProcess by overriding its initialisation, saving and
 * teardown steps. PostInit builds the money spawner and the state controller from the level's
 * objects, subscribes to the controller's completion event and starts the first state. When that
 * event comes back, the handler stores the completion flag and completes the level. The controller
 * holds plain pointers to objects owned here or by the scene, so those must outlive it.
 */
#include "tutorial/GameProcessTutorial.h"

#include "characters/player/PlayerController.h"
#include "data/PreferenceAccess.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "items/FoodDistributionController.h"
#include "items/MoneySpawner.h"
#include "rooms/CashBox.h"
#include "rooms/InteractionRoom.h"
#include "settings/GameSettings.h"
#include "tutorial/ArrowPointer.h"
#include "tutorial/NavigationArrow.h"

namespace Gameplay {

// Constructor and destructor are defined here, where MoneySpawner.h is included, because a
// unique_ptr needs the complete type to delete its object.
GameProcessTutorial::GameProcessTutorial() = default;
GameProcessTutorial::~GameProcessTutorial() = default;

void GameProcessTutorial::Reflect(engine::ComponentType<GameProcessTutorial>& t) {
    t.Base<GameProcess>()
        .Field("_cashBox", &GameProcessTutorial::_cashBox)
        .Field("_navigationArrow", &GameProcessTutorial::_navigationArrow)
        .Field("_arrowPointer", &GameProcessTutorial::_arrowPointer)
        .Field("_tutorialCameraController", &GameProcessTutorial::_tutorialCameraController);
}

void GameProcessTutorial::InitRooms() {
    if (_rooms.empty()) {
        IsLinked(nullptr, "InteractionRoom");
        return;
    }
    for (LevelEnvironment::Room::InteractionRoom* room : _rooms) {
        if (!room) {
            engine::log::Warning("[GameProcess] '{}': an entry of _rooms is empty and is skipped",
                                 GetGameObject().Path());
            continue;
        }
        room->Init(_dataManager->RoomDataProvider.LoadTutorData());
    }
}

// Only a player without the completion flag loses the stored balance; replaying a finished
// tutorial leaves it alone.
void GameProcessTutorial::InitPlayer(const Services::Data::GameSettings::GameProcessConfig& config,
                                     LevelEnvironment::GameItems::Money::MoneyFactory* moneyFactory) {
    // A new player starts the tutorial with no money.
    if (!_dataManager->LevelTutorial.IsTutorialCompleted()) _dataManager->Bank.SaveMoney(0, false);
    GameProcess::InitPlayer(config, moneyFactory);
}

void GameProcessTutorial::PostInit() {
    // 1. The arrow rides on the player.
    if (IsLinked(_navigationArrow, "NavigationArrow")) {
        _navigationArrow->Init();
        if (_player) {
            engine::Transform& arrow = _navigationArrow->GetTransform();
            // The arrow is moved onto the player before it is parented, so it starts from the
            // player's position.
            arrow.SetPosition(_player->GetTransform().Position());
            arrow.SetParent(&_player->GetTransform(), true);
        }
    }
    // 2. The marker, hidden.
    if (IsLinked(_arrowPointer, "ArrowPointer")) _arrowPointer->Init();
    // 3. The coins of the first step.
    if (IsLinked(_cashBox, "CashBox") && _moneyFactory)
        _moneySpawner =
            std::make_unique<LevelEnvironment::GameItems::Money::MoneySpawner>(*_moneyFactory, *_cashBox);
    // 4. The state machine, with the level's collaborators.
    std::vector<LevelEnvironment::Room::IRoomInfo*> rooms;
    rooms.reserve(_rooms.size());
    // Empty entries are passed on as null, so the indices match those of _rooms.
    for (LevelEnvironment::Room::InteractionRoom* room : _rooms) rooms.push_back(room);
    // The spawner pointer is null when the cash box or the money factory is missing. The camera
    // controller is passed by address and stays a member of this object.
    _tutorialController = std::make_unique<Tutorial::GameTutorialController>(
        _moneySpawner.get(), _receptionArea, _returnArea, _characterSpawner, _player, _virtualGamepad,
        _navigationArrow, _arrowPointer, std::move(rooms), _foodController, &_tutorialCameraController);
    // 5.
    _tutorialController->TutorialCompletedEvent.Subscribe(this,
                                                          &GameProcessTutorial::OnTutorialCompletedHandler);
    // 6. The first state starts now, before the game does.
    _tutorialController->StartTutorial();
    // The screens show how to walk.
    Services::Events::EventBus<Services::Events::ShowTutorialEvent>::RaiseRegistrationInfo({});
}

void GameProcessTutorial::OnTutorialCompletedHandler() {
    // Unsubscribing first makes the completion run once, even if the event is raised again.
    _tutorialController->TutorialCompletedEvent.Unsubscribe(this,
                                                            &GameProcessTutorial::OnTutorialCompletedHandler);
    if (_player) _player->StopMove();
    // The flag is set before LevelCompleted, so whatever the level's end triggers already finds
    // the tutorial marked as done.
    if (_dataManager) _dataManager->LevelTutorial.GameTutorialCompleted();
    LevelCompleted();
}

void GameProcessTutorial::SaveRoomData() {
    // The tutorial's rooms are never saved; the player leaves it with the configured start balance.
    if (!_dataManager) return;
    // With load errors the start balance cannot be relied on, so the method returns and the stored
    // balance stays as it was.
    if (const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
        settings && !settings->LoadErrors().empty()) {
        engine::log::Error(
            "[GameProcess] '{}': the configuration did not load; the tutorial's money is not saved",
            GetGameObject().Path());
        return;
    }
    _dataManager->Bank.SaveMoney(_config.PlayerSettings().StatsSettings().StartMoneyBalance(), false);
    // Saves the store only after the new balance has been handed to the bank.
    Services::Data::CurrentStore().Save();
}

void GameProcessTutorial::Clear() {
    GameProcess::Clear();
    // The controller stops its current state before the spawner it uses is cleared. Both are null
    // if PostInit has not made them.
    if (_tutorialController) _tutorialController->Clear();
    if (_moneySpawner) _moneySpawner->Clear();
}

}  // namespace Gameplay
