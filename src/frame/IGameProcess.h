// What the scene entry sees of a level's game process.
#pragma once

#include "engine/Event.h"

namespace Services::Data {
class DataManager;
}
namespace Services::Data::GameSettings {
class GameProcessConfig;
}
namespace Services::Data::Scene {
class LevelSettings;
}

namespace Gameplay {

class IGameProcess {
  public:
    virtual ~IGameProcess() = default;

    // Raised once, as the last step of Init.
    virtual engine::Event<>& OnInitializeEvent() = 0;
    // The level is won.
    virtual engine::Event<>& OnLevelCompletedEvent() = 0;
    // The level is lost.
    virtual engine::Event<>& OnLevelFailureEvent() = 0;

    // `config` is copied; `dataManager` must outlive the game process's teardown (the scene entry owns it).
    virtual void Init(const Services::Data::GameSettings::GameProcessConfig& config,
                      const Services::Data::Scene::LevelSettings& levelSettings,
                      Services::Data::DataManager& dataManager) = 0;
    virtual void Clear() = 0;
    virtual void StartGame() = 0;
    virtual void StopGame() = 0;
};

}  // namespace Gameplay
