/*
 * Turns JSON into a complete scene list or an error. LoadScenesDataConfig reads the file and
 * passes the document to ParseScenesDataConfig, where the fields are read first and the rules that
 * span them are checked afterwards.
 */
#include "scenes/ScenesDataConfig.h"

#include <fmt/format.h>

#include "engine/JsonDocument.h"

namespace Services::Data::Scene {

engine::Result<ScenesDataConfig> ParseScenesDataConfig(const nlohmann::json& document, std::string name) {
    if (!document.is_object()) return engine::LoadError{name, "", "expected an object of scene list fields"};
    // Works on a copy because the document is const and "comment" has to go before ReadRecord sees
    // it as an unknown key.
    nlohmann::json fields = document;
    fields.erase("comment");
    ScenesDataConfig config;
    if (auto error = engine::ReadRecord(fields, config, name)) return *error;
    // Checked separately, since a document without "_scenes" reads without error and leaves the
    // list empty.
    if (config.Scenes().empty())
        return engine::LoadError{name, "/_scenes", "the scene list needs at least one level scene"};
    if (config.IsLoadAppStartScene() && config.AppStartScene().empty())
        return engine::LoadError{name, "/_appStartScene",
                                 "_isLoadAppStartScene is set but no application start scene is named"};
    // Stops at the first empty name; for the second entry the path is "/_scenes/1/_sceneName".
    for (size_t i = 0; i < config.Scenes().size(); ++i)
        if (config.Scenes()[i].SceneName().empty())
            return engine::LoadError{name, fmt::format("/_scenes/{}/_sceneName", i), "a scene name is empty"};
    return config;
}

engine::Result<ScenesDataConfig> LoadScenesDataConfig(const std::filesystem::path& file, std::string name) {
    engine::Result<nlohmann::json> document = engine::ReadJsonFile(file, name);
    if (!document) return document.Errors();
    return ParseScenesDataConfig(document.Value(), std::move(name));
}

}  // namespace Services::Data::Scene
