// The scene entry of a level: joins the level to the two singletons, the saved data, the event bus and
// the scene loader, starts the game process when first enabled and has it save when destroyed.
//
// Start-up (when first enabled): StartInitGameEvent; the level becomes the resume point; a DataManager is
// made; the game process initialises, and its initialise notice raises GameInitCompleteEvent, starts the
// game and raises StartGameEvent before Init returns; then the screen buttons are listened to.
// Completion: stop, GameCompletedEvent, SaveMoneyEvent {0, start balance}, the next level becomes the
// resume point (nothing is committed here: rooms and money are saved only at teardown).
// A continue request before completion has no next scene: it is ignored with a warning.
//
// A level whose scene entry misses a singleton, its loader or its game process logs what is missing and
// does not start. In a level file the scene entry's object comes first, so that its teardown runs while
// the level's other objects still exist.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/DataManager.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "frame/IGameProcess.h"
#include "scenes/NextSceneLoader.h"

namespace Gameplay {

class StarterGame : public engine::Component {
  public:
    IGameProcess* GameProcess() const { return _gameProcess; }
    // The level to continue with; none until the level is completed.
    const std::optional<std::string>& NextLevelScene() const { return _nextLevelScene; }

    static void Reflect(engine::ComponentType<StarterGame>& t);

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    void InitHandler();
    void OnCompletedHandler();
    void OnGameFailureHandler();
    void OnContinueHandler(const Services::Events::PressContinueEvent&);
    void OnRestartHandler(const Services::Events::PressRestartEvent&);
    void OnMainMenuHandler(const Services::Events::PressMainMenuEvent&);
    void StartGame();
    void SaveMoney();

    Gameplay::GameProcess* _gameProcess = nullptr;  // designer-set
    std::unique_ptr<Services::Data::DataManager> _dataManager;
    Services::Scenes::NextSceneLoader* _sceneLoader = nullptr;  // on the same object
    std::optional<std::string> _nextLevelScene;

    engine::WeakRef<Gameplay::GameProcess>
        _gameProcessRef;  // _gameProcess, to ask at teardown whether it still exists
    bool _isListeningToBus = false;
};

}  // namespace Gameplay
