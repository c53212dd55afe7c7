/*
 * Looks up the three objects and tests them together, so a caller checks one optional instead of
 * three pointers.
 */
#include "scenes/SceneServices.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "scenes/NextSceneLoader.h"
#include "scenes/SceneDataManager.h"
#include "settings/GameSettings.h"

namespace Services::Scenes {

std::optional<SceneServices> SceneServices::Find(engine::Component& self, std::string_view who,
                                                 std::string_view consequence) {
    SceneServices s{self.GetComponent<NextSceneLoader>(), ::SceneDataManager::Instance(),
                    Services::Data::GameSettings::GameSettings::Instance()};
    // The error names just the first gap, in the order loader, scenes, settings. If both scenes
    // and settings are null, GameSettings is reported only once SceneDataManager exists.
    if (s.loader && s.scenes && s.settings) return s;
    engine::log::Error("{} on '{}': missing {}; {}", who, self.GetGameObject().Path(),
                       !s.loader   ? "a NextSceneLoader on the same object"
                       : !s.scenes ? "SceneDataManager (the start scene makes it)"
                                   : "GameSettings (the start scene makes it)",
                       consequence);
    return std::nullopt;
}

}  // namespace Services::Scenes
