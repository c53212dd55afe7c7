/*
 * Loads the game configuration as the component is created and publishes that component through a
 * weak reference held in the engine's local storage. Creation loads first, then either claims the
 * slot or gives the object up, and destruction frees the slot only for its owner. A failed load
 * leaves its errors behind, and creation uses them to decide whether the preference store may
 * still be written.
 */
#include "settings/GameSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "settings/SingletonObject.h"

namespace Services::Data::GameSettings {
namespace {
// The slot of the engine the component lives in.
engine::WeakRef<GameSettings>& InstanceSlotOf(GameSettings& self) {
    return self.GetGameObject().GetEngine().Local<engine::WeakRef<GameSettings>>();
}
}  // namespace

// Goes by the current engine, since a static caller has no component to ask; InstanceSlotOf goes
// by the component's own engine instead.
engine::WeakRef<GameSettings>* GameSettings::InstanceSlot() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? &e->Local<engine::WeakRef<GameSettings>>() : nullptr;
}

void GameSettings::Reflect(engine::ComponentType<GameSettings>& t) {
    t.Field("gameProcessConfig", &GameSettings::_configAsset);
}

GameSettings* GameSettings::Instance() {
    engine::WeakRef<GameSettings>* slot = InstanceSlot();
    return slot ? slot->Get() : nullptr;
}

TemplateComponentCheck EngineTemplateCheck(engine::Engine& engine) {
    // The returned check keeps a reference to the engine, so it must not outlive that engine.
    return [&engine](std::string_view templateName, std::string_view componentTypeName) {
        engine::Result<engine::ObjectTemplate> loaded = engine.Scenes().LoadTemplate(templateName);
        if (!loaded) {
            engine::log::Error("Template '{}' cannot be used: {}", templateName, loaded.Error().ToString());
            return false;
        }
        if (!engine.Components().Find(componentTypeName)) return true;
        return engine.Scenes().TemplateRootCarries(templateName, componentTypeName);
    };
}

void GameSettings::LoadConfig() {
    engine::Engine& e = GetGameObject().GetEngine();
    const std::filesystem::path file = e.Options().assetRoot / _configAsset;
    // An empty asset name becomes a load error here, so it takes the same path as a file that
    // fails to load.
    engine::Result<::Services::Data::GameSettings::GameProcessConfig> loaded =
        _configAsset.empty() ? engine::Result<::Services::Data::GameSettings::GameProcessConfig>(
                                   engine::LoadError{"", "", "no configuration asset is named"})
                             : LoadGameProcessConfig(file, EngineTemplateCheck(e));
    if (loaded) {
        gameProcessConfig = std::move(loaded.Value());
        _loadErrors.clear();
        return;
    }
    _loadErrors = loaded.Errors();
    for (const engine::LoadError& error : _loadErrors)
        engine::log::Error("Configuration error: {}", error.ToString());
    engine::log::Error("Configuration {} not loaded ({} errors): the creation-time configuration is used",
                       file.string(), _loadErrors.size());
    gameProcessConfig = {};
}

void GameSettings::OnCreate() {
    LoadConfig();
    // The load ran before this test, so a duplicate reads the file too, but only the component
    // that claims the slot can turn the store read-only.
    if (!InstanceSlotOf(*this).IsAlive()) {
        InstanceSlotOf(*this) = this;
        GetGameObject().GetEngine().DontDestroyOnLoad(GetGameObject());
        // A run on the creation-time configuration is not the designer's game: its resume point, prices,
        // balance and flags must not replace the player's saved game, so nothing of it is committed.
        if (!_loadErrors.empty())
            if (engine::PreferenceStore* store = engine::PreferenceStore::Current())
                store->SetReadOnly(fmt::format("the configuration {} did not load", _configAsset));
    } else {
        DestroyDuplicateObject(GetGameObject());
    }
    engine::log::Info("GameProcessConfig {}", ToJson(gameProcessConfig).dump());
}

void GameSettings::OnDestroy() {
    // A duplicate also gets here when it is destroyed, and it must not clear the slot that the
    // first instance holds.
    if (InstanceSlotOf(*this).Get() == this) InstanceSlotOf(*this).Reset();
}

}  // namespace Services::Data::GameSettings
