// What a scene's entry component needs before it acts: the NextSceneLoader on its own object and the two
// objects that live for the whole run (made by the start scene). Found in one place, and what is missing
// is logged in one form.
#pragma once

#include <optional>
#include <string_view>

#include "engine/Component.h"

class SceneDataManager;  // global, as the start scene's type name
namespace Services::Data::GameSettings {
class GameSettings;
}

namespace Services::Scenes {

class NextSceneLoader;

struct SceneServices {
    NextSceneLoader* loader;
    ::SceneDataManager* scenes;
    Services::Data::GameSettings::GameSettings* settings;

    // All three, or none with an error "<who> on '<path>': missing <what>; <consequence>".
    static std::optional<SceneServices> Find(engine::Component& self, std::string_view who,
                                             std::string_view consequence);
};

}  // namespace Services::Scenes
