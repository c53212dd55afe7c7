#include "ui/DebugUI.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "settings/GameSettings.h"

namespace Core::Helpers {

ENGINE_REGISTER_COMPONENT(DebugUI, "DebugUI");

void DebugUI::OnStart() {
    const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
    if (!settings)
        engine::log::Warning("DebugUI on '{}': no GameSettings, the overlay stays hidden",
                             GetGameObject().Path());
    GetGameObject().SetActive(settings && settings->GameProcessConfig().IsShowDebugUI());
}

void DebugUI::RestartCurrentScene() {
    auto& scenes = engine::Engine::Current().Scenes();
    const std::string name = scenes.ActiveSceneName();
    scenes.LoadScene(name);
}

}  // namespace Core::Helpers
