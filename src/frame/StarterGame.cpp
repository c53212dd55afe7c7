/*
 * Drives one level from start-up to teardown. OnStart collects the scene services, subscribes to
 * the game process and then calls Init, during which InitHandler starts the game. From then on the
 * process reports completion or failure, which go out on the event bus, while button events from
 * the bus become scene loads through the loader. The data manager made here is lent to the
 * process, so teardown detaches the handlers first and lets the process clear itself while that
 * object still exists.
 */
#include "frame/StarterGame.h"

#include <exception>

#include "engine/Log.h"
#include "frame/EventBus.h"
#include "scenes/SceneDataManager.h"
#include "scenes/SceneServices.h"
#include "settings/GameSettings.h"

namespace Gameplay {

using namespace Services::Events;
using Services::Data::GameSettings::GameSettings;

void StarterGame::Reflect(engine::ComponentType<StarterGame>& t) {
    t.Field("_gameProcess", &StarterGame::_gameProcess);
}

void StarterGame::OnCreate() {
    // Taken while the linked object still exists: at teardown the raw pointer alone cannot tell
    // whether its target is already gone.
    _gameProcessRef = _gameProcess;
}

void StarterGame::OnStart() {
    // 1.
    EventBus<StartInitGameEvent>::RaiseRegistrationInfo(StartInitGameEvent{});

    // 2.
    const auto services =
        Services::Scenes::SceneServices::Find(*this, "StarterGame", "the level does not start");
    // Leaving here keeps the loader null. That is harmless to the handlers that use it, as none of
    // them is attached yet.
    if (!services) return;
    _sceneLoader = services->loader;
    SceneDataManager* scenes = services->scenes;
    GameSettings* settings = services->settings;

    // 3.
    const std::string currentScene = _sceneLoader->CurrentScene();
    scenes->SaveScene(currentScene);

    // 4.
    const auto& config = settings->GameProcessConfig();
    const auto& levelSettings = scenes->GetCurrentSceneLevelSettings(currentScene);

    // 5.
    _dataManager = std::make_unique<Services::Data::DataManager>();

    // 6.
    if (!_gameProcess) {
        engine::log::Warning("StarterGame on '{}' links no game process; the level does not start",
                             GetGameObject().Path());
        return;
    }
    // Subscribing must come before Init, which raises the initialise event itself; attached later,
    // InitHandler would miss it and the game would not start.
    _gameProcess->OnInitializeEvent().Subscribe(this, &StarterGame::InitHandler);
    _gameProcess->OnLevelCompletedEvent().Subscribe(this, &StarterGame::OnCompletedHandler);
    _gameProcess->OnLevelFailureEvent().Subscribe(this, &StarterGame::OnGameFailureHandler);

    // 7. InitHandler runs inside: the level is started when Init returns.
    try {
        _gameProcess->Init(config, levelSettings, *_dataManager);
    } catch (const std::exception& e) {
        // After a failed Init the button listeners are not added, while the three process
        // subscriptions stay until OnDestroy.
        engine::log::Error("Level '{}' did not start: its initialisation failed: {}", currentScene, e.what());
        return;
    }

    // 8.
    EventBus<PressContinueEvent>::AddListener({this, &StarterGame::OnContinueHandler}, false);
    EventBus<PressRestartEvent>::AddListener({this, &StarterGame::OnRestartHandler}, false);
    EventBus<PressMainMenuEvent>::AddListener({this, &StarterGame::OnMainMenuHandler}, false);
    // Set only after all three listeners are added, so that OnDestroy skips their removal when
    // OnStart ended early.
    _isListeningToBus = true;
}

// Detaches itself first, so a repeated initialise event cannot start the game twice.
void StarterGame::InitHandler() {
    _gameProcess->OnInitializeEvent().Unsubscribe(this, &StarterGame::InitHandler);
    EventBus<GameInitCompleteEvent>::RaiseRegistrationInfo(
        GameInitCompleteEvent{_sceneLoader->CurrentScene()});
    StartGame();
}

void StarterGame::StartGame() {
    _gameProcess->StartGame();
    EventBus<StartGameEvent>::RaiseRegistrationInfo(StartGameEvent{});
}

void StarterGame::OnCompletedHandler() {
    _gameProcess->StopGame();
    EventBus<GameCompletedEvent>::RaiseRegistrationInfo(GameCompletedEvent{});
    SaveMoney();
    if (SceneDataManager* scenes = SceneDataManager::Instance()) {
        // Filling this is what lets a continue request through. Without the scene data singleton
        // it stays empty and continue is still refused.
        _nextLevelScene = scenes->GetNextScene();
        scenes->SaveScene(*_nextLevelScene);
    }
}

// Reports the configured start balance, not what was earned: a balance of 50 gives {0, 50}, and
// missing settings give {0, 0}.
void StarterGame::SaveMoney() {
    const GameSettings* settings = GameSettings::Instance();
    SaveMoneyEvent record;
    record.CurrentSum = 0;
    record.AddedSum =
        settings ? settings->GameProcessConfig().PlayerSettings().StatsSettings().StartMoneyBalance() : 0;
    EventBus<SaveMoneyEvent>::RaiseRegistrationInfo(record);
}

void StarterGame::OnGameFailureHandler() {
    _gameProcess->StopGame();
    EventBus<GameLoseEvent>::RaiseRegistrationInfo(GameLoseEvent{});
}

void StarterGame::OnContinueHandler(const PressContinueEvent&) {
    if (!_nextLevelScene) {
        engine::log::Warning("Continue ignored: the level '{}' is not completed, there is no next scene yet",
                             _sceneLoader->CurrentScene());
        return;
    }
    _sceneLoader->LoadSceneAsync(*_nextLevelScene);
}

void StarterGame::OnRestartHandler(const PressRestartEvent&) {
    _sceneLoader->LoadSceneAsync(_sceneLoader->CurrentScene());
}

void StarterGame::OnMainMenuHandler(const PressMainMenuEvent&) {
    if (SceneDataManager* scenes = SceneDataManager::Instance())
        _sceneLoader->LoadSceneAsync(scenes->GetAppStartScene());
}

void StarterGame::OnDestroy() {
    // Null once the process is destroyed. From here on `_gameProcess` may dangle, so it is only
    // compared with null and not dereferenced.
    Gameplay::GameProcess* process = _gameProcessRef.Get();
    if (process) {
        // Still needed although InitHandler detaches itself: start-up may have ended before the
        // event was raised.
        process->OnInitializeEvent().Unsubscribe(this, &StarterGame::InitHandler);
        process->OnLevelCompletedEvent().Unsubscribe(this, &StarterGame::OnCompletedHandler);
        process->OnLevelFailureEvent().Unsubscribe(this, &StarterGame::OnGameFailureHandler);
    }
    if (_isListeningToBus) {
        EventBus<PressContinueEvent>::RemoveListener({this, &StarterGame::OnContinueHandler});
        EventBus<PressRestartEvent>::RemoveListener({this, &StarterGame::OnRestartHandler});
        EventBus<PressMainMenuEvent>::RemoveListener({this, &StarterGame::OnMainMenuHandler});
        _isListeningToBus = false;
    }
    if (process) {
        // Clear runs after the handlers are detached, so nothing it raises reaches this object,
        // and before the members are destroyed, so the data manager is still there for saving.
        process->Clear();
    } else if (_gameProcess) {
        engine::log::Error(
            "StarterGame on '{}': the game process was destroyed before the scene entry; the "
            "level's rooms and money are not saved",
            GetGameObject().Path());
    }
}

}  // namespace Gameplay
