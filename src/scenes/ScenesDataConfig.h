// The scene list asset (assets/config/ScenesDataConfig.json): the levels in play order, where the
// application starts, and the settings of scenes that are not levels (the tutorial, test scenes).
//
//   { "_isLoadAppStartScene": false, "_appStartScene": "",
//     "_scenes": [ { "_sceneName": "Level1", "_levelSettings": { "_isShowTutorial": false } }, ... ],
//     "_testLevelSettings": { "_isShowTutorial": false }, "_roundPriceFactor": 1.5 }
//
// After the last level the levels come round again: round r (0 for the first pass) plays every price of
// the price rule times _roundPriceFactor^r.
//
// A field left out keeps its creation-time value; a top-level "comment" is ignored; any other unknown key
// is an error. Loading checks the types, that the list holds at least one scene and that no scene name is
// empty; the same name twice is allowed (the progression then cannot find that level, and says so).
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/LoadError.h"
#include "scenes/LevelSettings.h"
#include "scenes/SceneData.h"

namespace Services::Data::Scene {

class ScenesDataConfig {
  public:
    ScenesDataConfig() = default;
    ScenesDataConfig(bool isLoadAppStartScene, std::string appStartScene, std::vector<SceneData> scenes,
                     ::Services::Data::Scene::LevelSettings testLevelSettings)
        : _isLoadAppStartScene(isLoadAppStartScene),
          _appStartScene(std::move(appStartScene)),
          _scenes(std::move(scenes)),
          _testLevelSettings(testLevelSettings) {}

    bool IsLoadAppStartScene() const { return _isLoadAppStartScene; }
    const std::string& AppStartScene() const { return _appStartScene; }
    // A level's position in this list is its scene index.
    const std::vector<SceneData>& Scenes() const { return _scenes; }
    const ::Services::Data::Scene::LevelSettings& TestLevelSettings() const { return _testLevelSettings; }
    float RoundPriceFactor() const { return _roundPriceFactor; }

    static void Reflect(engine::RecordType<ScenesDataConfig>& t) {
        t.Field("_isLoadAppStartScene", &ScenesDataConfig::_isLoadAppStartScene)
            .Field("_appStartScene", &ScenesDataConfig::_appStartScene)
            .Field("_scenes", &ScenesDataConfig::_scenes)
            .Field("_testLevelSettings", &ScenesDataConfig::_testLevelSettings)
            .Field("_roundPriceFactor", &ScenesDataConfig::_roundPriceFactor)
            .Min(1.0f)
            .Max(100.0f);
    }

  private:
    bool _isLoadAppStartScene = false;  // the application starts at _appStartScene, else at the stored level
    std::string _appStartScene;         // empty at creation
    std::vector<SceneData> _scenes;     // the levels in play order; at least one in a usable list
    ::Services::Data::Scene::LevelSettings _testLevelSettings;  // for scenes not in the list
    float _roundPriceFactor = 1.0f;  // prices of each further round, times the previous round's, 1 to 100
};

// Reads the asset at `file`; `name` stands for the file in errors (e.g. "config/ScenesDataConfig.json").
engine::Result<ScenesDataConfig> LoadScenesDataConfig(const std::filesystem::path& file, std::string name);
// The same from a parsed document.
engine::Result<ScenesDataConfig> ParseScenesDataConfig(const nlohmann::json& document, std::string name);

}  // namespace Services::Data::Scene
