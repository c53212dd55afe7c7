// One entry of the scene list: a level's scene name and its settings.
#pragma once

#include <string>
#include <utility>

#include "engine/ComponentRegistry.h"
#include "scenes/LevelSettings.h"

namespace Services::Data::Scene {

class SceneData {
  public:
    SceneData() = default;
    SceneData(std::string sceneName, ::Services::Data::Scene::LevelSettings levelSettings)
        : _sceneName(std::move(sceneName)), _levelSettings(levelSettings) {}

    const std::string& SceneName() const { return _sceneName; }
    const ::Services::Data::Scene::LevelSettings& LevelSettings() const { return _levelSettings; }

    static void Reflect(engine::RecordType<SceneData>& t) {
        t.Field("_sceneName", &SceneData::_sceneName).Field("_levelSettings", &SceneData::_levelSettings);
    }

  private:
    std::string _sceneName;  // the scene's name as the scene manager knows it (case-sensitive)
    ::Services::Data::Scene::LevelSettings _levelSettings;
};

}  // namespace Services::Data::Scene
