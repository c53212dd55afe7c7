// The debug overlay: shown only when the configuration asks for it (IsShowDebugUI), decided when it is
// first enabled, so a hidden overlay is hidden from its first frame. The first button below it (if any)
// is its restart button: a click reloads the active scene at once.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"

namespace engine {
class Button;
}

namespace Core::Helpers {

class DebugUI : public engine::Component {
  public:
    // Loads the active scene again by its name, at once, replacing the current scene.
    void RestartCurrentScene();

    static void Reflect(engine::ComponentType<DebugUI>&) {}

  protected:
    void OnStart() override;
    void OnDestroy() override;

  private:
    void OnClickRestart() { RestartCurrentScene(); }

    engine::WeakRef<engine::Button> _restartButton;  // subscribed while shown; may be none
};

}  // namespace Core::Helpers
