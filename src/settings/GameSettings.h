// The configuration singleton: carries the one GameProcessConfig of the run, loaded from the
// configuration asset that the designer names on the start scene's GameSettings object.
//
// The first GameSettings created becomes the instance and survives scene loads; a later copy destroys its
// own object. Either way the configuration it loaded is written to the debug log.
//
// A configuration that does not load (missing file, broken JSON, a value out of range, a template that
// does not exist or lacks its component) is reported, every error with file, JSON path and reason, and
// the creation-time configuration is used instead, so the game runs on (a level then has no characters
// or items to make) rather than stopping. The templates' check asks only for component types that are
// registered: a type that no code provides yet cannot be asked for, so for it the template need only exist
// and load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/LoadError.h"
#include "engine/Object.h"
#include "settings/GameProcessConfig.h"
#include "settings/GameProcessConfigLoader.h"

namespace engine {
class Engine;
}

namespace Services::Data::GameSettings {

class GameSettings : public engine::Component {
  public:
    static constexpr const char* DEFAULT_CONFIG_ASSET = "config/GameProcessConfig.json";

    // The live instance, or none while no GameSettings exists. Never creates one.
    static GameSettings* Instance();

    const ::Services::Data::GameSettings::GameProcessConfig& GameProcessConfig() const {
        return gameProcessConfig;
    }
    // The errors of the last load; empty when the asset loaded.
    const std::vector<engine::LoadError>& LoadErrors() const { return _loadErrors; }

    static void Reflect(engine::ComponentType<GameSettings>& t);

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void LoadConfig();

    // Scene-file key "gameProcessConfig": the asset name of the configuration, relative to the asset root.
    std::string _configAsset = DEFAULT_CONFIG_ASSET;
    ::Services::Data::GameSettings::GameProcessConfig gameProcessConfig;  // loaded on creation
    std::vector<engine::LoadError> _loadErrors;

    // The live instance of the current engine (each engine has its own), or none with no engine.
    static engine::WeakRef<GameSettings>* InstanceSlot();
};

// The check that configuration loading runs on the templates it names: the template asset must load
// through the engine's scene manager, and when `componentTypeName` is a registered component type, the
// template's root object must carry it.
TemplateComponentCheck EngineTemplateCheck(engine::Engine& engine);

}  // namespace Services::Data::GameSettings
