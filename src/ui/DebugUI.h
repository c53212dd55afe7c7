// The debug overlay: shown only when the configuration asks for it (IsShowDebugUI), decided when it is
// first enabled, so a hidden overlay is hidden from its first frame. Its restart button reloads the
// active scene at once.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace Core::Helpers {

class DebugUI : public engine::Component {
  public:
    // Loads the active scene again by its name, at once, replacing the current scene.
    void RestartCurrentScene();

    static void Reflect(engine::ComponentType<DebugUI>&) {}

  protected:
    void OnStart() override;
};

}  // namespace Core::Helpers
