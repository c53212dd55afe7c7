/*
 * Decides once, at start, whether the overlay's object is active, and connects its restart button
 * only when it is shown. OnDestroy releases the button through the weak reference, which is empty
 * if nothing was subscribed or the button has gone.
 */
#include "ui/DebugUI.h"

#include <string>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "settings/GameSettings.h"

namespace Core::Helpers {

void DebugUI::OnStart() {
    const auto* settings = Services::Data::GameSettings::GameSettings::Instance();
    if (!settings)
        engine::log::Warning("DebugUI on '{}': no GameSettings, the overlay stays hidden",
                             GetGameObject().Path());
    // Missing settings count as "do not show".
    const bool show = settings && settings->GameProcessConfig().IsShowDebugUI();
    if (show) {
        if (auto* button = GetGameObject().GetComponentInChildren<engine::Button>(true)) {
            button->ClickEvent.Subscribe(this, &DebugUI::OnClickRestart);
            _restartButton = button;
        }
    }
    GetGameObject().SetActive(show);
}

void DebugUI::OnDestroy() {
    if (auto* button = _restartButton.Get()) button->ClickEvent.Unsubscribe(this, &DebugUI::OnClickRestart);
}

void DebugUI::RestartCurrentScene() {
    auto& scenes = engine::Engine::Current().Scenes();
    // A copy of the name, so the argument does not depend on the scene that the load replaces.
    const std::string name = scenes.ActiveSceneName();
    scenes.LoadScene(name);
}

}  // namespace Core::Helpers
