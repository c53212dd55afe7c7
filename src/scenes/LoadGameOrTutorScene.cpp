#include "scenes/LoadGameOrTutorScene.h"

#include "data/DataManager.h"
#include "engine/Log.h"
#include "scenes/NextSceneLoader.h"
#include "scenes/SceneDataManager.h"
#include "settings/GameSettings.h"

namespace Services::Scenes {

ENGINE_REGISTER_COMPONENT(LoadGameOrTutorScene, "LoadGameOrTutorScene");

void LoadGameOrTutorScene::OnStart() {
    auto* loader = GetComponent<NextSceneLoader>();
    auto* settings = Services::Data::GameSettings::GameSettings::Instance();
    auto* scenes = SceneDataManager::Instance();
    if (!loader || !settings || !scenes) {
        engine::log::Error("LoadGameOrTutorScene on '{}': missing {}; nothing is loaded",
                           GetGameObject().Path(),
                           !loader     ? "a NextSceneLoader on the same object"
                           : !settings ? "GameSettings (the start scene makes it)"
                                       : "SceneDataManager (the start scene makes it)");
        return;
    }

    Services::Data::DataManager dataManager;
    const bool isTutorialCompleted = dataManager.LevelTutorial.IsTutorialCompleted();
    if (!settings->GameProcessConfig().IsShowTutorial()) {
        // On the built-in configuration (the asset did not load) the tutorial's switch is not the
        // designer's: the player's tutorial flag is left as it is.
        if (settings->LoadErrors().empty()) dataManager.LevelTutorial.GameTutorialCompleted();
        loader->LoadSceneAsync(scenes->GetLastSaveScene());
    } else if (!isTutorialCompleted) {
        loader->LoadSceneAsync(GAME_TUTOR_SCENE);
    } else {
        loader->LoadSceneAsync(scenes->GetLastSaveScene());
    }
}

}  // namespace Services::Scenes
