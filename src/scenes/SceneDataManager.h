// The level progression: the scene list (an asset named by the designer) and the resume point, the
// scene index stored under "NextSceneName" (an int, despite the key's wording).
//
// A scene component that survives scene loads: the first one created (in the start scene) becomes the
// instance, a later copy destroys its own object. Reached globally through SceneDataManager::Instance().
//
// The resume point moves so: a level's start-up stores its own index (a scene outside the list, like the
// tutorial, stores nothing), a completion stores the next index (wrapping to 0 after the last level), and
// GetNextScene with nothing stored stores 0. Wrapping past the last level also starts the next round:
// "LevelRound" (an int, 0 for the first pass through the list) goes up by one. A stored index outside the
// list (the list was shortened) is read as 0 with a warning; the next SaveScene writes a valid index over it.
// A list that could not be loaded holds no scene: every query then logs an error and answers "" (a load of ""
// is refused by the scene manager), so a broken asset stops the progression without crashing.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "scenes/ScenesDataConfig.h"

class SceneDataManager : public engine::Component {
  public:
    static constexpr const char* DEFAULT_CONFIG_ASSET = "config/ScenesDataConfig.json";

    // The live instance, or none while no SceneDataManager exists.
    static SceneDataManager* Instance();

    const Services::Data::Scene::LevelSettings& GetCurrentSceneLevelSettings(
        std::string_view sceneName) const;
    std::string GetAppStartScene() const;
    std::string GetLastSaveScene() const;
    std::string GetNextScene() const;
    void SaveScene(std::string_view sceneName) const;
    bool TryGetSceneIndex(std::string_view sceneName, int& index) const;
    // The stored round, 0 for the first pass (a negative or missing value reads as 0).
    int CurrentRound() const;
    // What the round does to prices: the list's round factor to the power of the round.
    double RoundPriceFactor() const;

    const Services::Data::Scene::ScenesDataConfig& ScenesDataConfig() const { return _scenesDataConfig; }
    // False when the asset did not load (the error was logged); the list is then empty.
    bool IsConfigLoaded() const { return _configLoaded; }

    static void Reflect(engine::ComponentType<SceneDataManager>& t);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    // The stored index, or 0 (with a warning) when it lies outside the list; -1 for an empty list.
    int StoredIndex() const;
    // The name at `index`, or "" (with an error) for an empty list.
    std::string NameAt(int index) const;

    // The live instance of the current engine (each engine has its own), or none with no engine.
    static engine::WeakRef<SceneDataManager>* InstanceSlot();

    // Scene-file key "_scenesDataConfig": the asset name of the scene list, relative to the asset root.
    std::string _scenesDataConfigAsset = DEFAULT_CONFIG_ASSET;
    Services::Data::Scene::ScenesDataConfig _scenesDataConfig;  // loaded from the asset on creation
    bool _configLoaded = false;
};
