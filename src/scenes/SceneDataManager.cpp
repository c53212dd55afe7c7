/*
 * Turns the scene list and one stored index into scene names and level settings. OnCreate claims
 * the engine's instance slot and loads the list; the resume point and the round are not cached
 * here but read from the preference store when needed. TryGetSceneIndex maps a name to an index
 * and NameAt maps an index back to a name, with StoredIndex keeping the stored value in range
 * between them. SaveScene and GetNextScene are the two that write to the store.
 */
#include "scenes/SceneDataManager.h"

#include <cmath>

#include "data/PreferenceAccess.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "settings/ConstPrm.h"
#include "settings/SingletonObject.h"

using Services::Data::Scene::LevelSettings;

namespace {
// The slot of the engine the component lives in.
engine::WeakRef<SceneDataManager>& InstanceSlotOf(SceneDataManager& self) {
    return self.GetGameObject().GetEngine().Local<engine::WeakRef<SceneDataManager>>();
}
}  // namespace

// A static caller has no game object to reach an engine through, so the current engine is asked;
// InstanceSlotOf goes through the component's own object instead.
engine::WeakRef<SceneDataManager>* SceneDataManager::InstanceSlot() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? &e->Local<engine::WeakRef<SceneDataManager>>() : nullptr;
}

void SceneDataManager::Reflect(engine::ComponentType<SceneDataManager>& t) {
    t.Field("_scenesDataConfig", &SceneDataManager::_scenesDataConfigAsset);
}

SceneDataManager* SceneDataManager::Instance() {
    engine::WeakRef<SceneDataManager>* slot = InstanceSlot();
    return slot ? slot->Get() : nullptr;
}

void SceneDataManager::OnCreate() {
    // Tested before the slot is written, so a second copy leaves the first registration intact and
    // returns without loading the list.
    if (InstanceSlotOf(*this).IsAlive()) {
        Services::Data::GameSettings::DestroyDuplicateObject(GetGameObject());
        return;
    }
    // Registered before the list is loaded, so Instance() still answers when loading fails and
    // callers meet an empty list instead of no manager.
    InstanceSlotOf(*this) = this;
    engine::Engine& e = GetGameObject().GetEngine();
    e.DontDestroyOnLoad(GetGameObject());

    auto loaded = Services::Data::Scene::LoadScenesDataConfig(e.Options().assetRoot / _scenesDataConfigAsset,
                                                              _scenesDataConfigAsset);
    if (!loaded) {
        engine::log::Error("Scene list not usable, the level progression is stopped: {}",
                           loaded.Error().ToString());
        return;
    }
    _scenesDataConfig = std::move(loaded.Value());
    _configLoaded = true;
    // An unknown name only warns and its entry stays in the list: dropping it would shift the
    // later positions, and the stored index counts by position.
    for (const auto& scene : _scenesDataConfig.Scenes())
        if (e.Scenes().BuildIndexOf(scene.SceneName()) < 0)
            engine::log::Warning("{}: level scene '{}' is not in the engine's scene list",
                                 _scenesDataConfigAsset, scene.SceneName());
}

void SceneDataManager::OnDestroy() {
    // A duplicate also passes through here when destroyed; the comparison keeps it from clearing
    // the live instance's slot.
    if (InstanceSlotOf(*this).Get() == this) InstanceSlotOf(*this).Reset();
}

// Scans the whole list because a name counts as found only when exactly one entry has it. With the
// entries A, B, A, asking for A gives two matches, so index becomes 0 and the result is false.
// Callers must test the result, since 0 is also a valid index.
bool SceneDataManager::TryGetSceneIndex(std::string_view sceneName, int& index) const {
    const auto& scenes = _scenesDataConfig.Scenes();
    int found = -1;
    int matches = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].SceneName() == sceneName) {
            found = static_cast<int>(i);
            ++matches;
        }
    }
    if (matches == 1) {
        index = found;
        return true;
    }
    engine::log::Warning("NOT SAVE SCENE: scene name not found!!!");
    index = 0;
    return false;
}

// The returned reference points into the configuration held by this component, so it must not be
// kept beyond the component's life.
const LevelSettings& SceneDataManager::GetCurrentSceneLevelSettings(std::string_view sceneName) const {
    int index = 0;
    if (TryGetSceneIndex(sceneName, index))
        return _scenesDataConfig.Scenes()[static_cast<size_t>(index)].LevelSettings();
    return _scenesDataConfig.TestLevelSettings();
}

void SceneDataManager::SaveScene(std::string_view sceneName) const {
    int index = 0;
    if (!TryGetSceneIndex(sceneName, index)) return;
    Services::Data::CurrentStore().SetInt(ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME, index);
    engine::log::Info("[SAVE SCENE]: {} index: {}", sceneName, index);
}

int SceneDataManager::StoredIndex() const {
    const int count = static_cast<int>(_scenesDataConfig.Scenes().size());
    if (count == 0) return -1;
    const int stored = Services::Data::CurrentStore().GetInt(ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME, 0);
    if (stored >= 0 && stored < count) return stored;
    engine::log::Warning("Stored scene index {} is outside the scene list of {} scenes: index 0 is used",
                         stored, count);
    return 0;
}

std::string SceneDataManager::NameAt(int index) const {
    if (index < 0) {
        engine::log::Error("The scene list holds no scene ({} did not load)", _scenesDataConfigAsset);
        return {};
    }
    return _scenesDataConfig.Scenes()[static_cast<size_t>(index)].SceneName();
}

std::string SceneDataManager::GetLastSaveScene() const {
    return NameAt(StoredIndex());
}

// With three scenes, a stored 1 gives index 2, while a stored 2 wraps to 0 and raises the round.
// The stored index is not advanced here, so every further call made while it still names the last
// level raises the round again.
std::string SceneDataManager::GetNextScene() const {
    const int count = static_cast<int>(_scenesDataConfig.Scenes().size());
    if (count == 0) return NameAt(-1);
    engine::PreferenceStore& store = Services::Data::CurrentStore();
    // Separates "nothing stored" from a stored 0, which GetInt with its default of 0 cannot do;
    // without the test a first run would skip to the second level.
    if (store.HasKey(ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME)) {
        const int stored = StoredIndex();
        const int next = stored + 1 > count - 1 ? 0 : stored + 1;
        if (next == 0 && stored == count - 1) {
            store.SetInt(ConstPrm::PrefsKey::LEVEL_ROUND, CurrentRound() + 1);
            // CurrentRound() already reads the value just written, so the log counts from one:
            // going from stored round 0 to 1 prints "Round 2 begins".
            engine::log::Info("Round {} begins", CurrentRound() + 1);
        }
        std::string name = NameAt(next);
        engine::log::Info("Return next Level {}", name);
        return name;
    }
    store.SetInt(ConstPrm::PrefsKey::NEXT_LEVEL_SCENE_NAME, 0);
    std::string name = NameAt(0);
    engine::log::Warning("Scene not found!!! Return is default index:{} name: {}", 0, name);
    return name;
}

int SceneDataManager::CurrentRound() const {
    const int round = Services::Data::CurrentStore().GetInt(ConstPrm::PrefsKey::LEVEL_ROUND, 0);
    return round < 0 ? 0 : round;
}

// With a factor of 1.5, round 0 gives 1, round 1 gives 1.5 and round 2 gives 2.25.
double SceneDataManager::RoundPriceFactor() const {
    return std::pow(static_cast<double>(_scenesDataConfig.RoundPriceFactor()), CurrentRound());
}

std::string SceneDataManager::GetAppStartScene() const {
    if (_scenesDataConfig.IsLoadAppStartScene()) return _scenesDataConfig.AppStartScene();
    return GetLastSaveScene();
}
