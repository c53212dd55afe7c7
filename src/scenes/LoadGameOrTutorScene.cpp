#include "scenes/LoadGameOrTutorScene.h"

#include "data/DataManager.h"
#include "engine/Log.h"
#include "scenes/NextSceneLoader.h"
#include "scenes/SceneDataManager.h"
#include "scenes/SceneServices.h"
#include "settings/GameSettings.h"

namespace Services::Scenes {

void LoadGameOrTutorScene::OnStart() {
    const auto services = SceneServices::Find(*this, "LoadGameOrTutorScene", "nothing is loaded");
    if (!services) return;
    auto* loader = services->loader;
    auto* settings = services->settings;
    auto* scenes = services->scenes;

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
