// The start scene's loader: sets the frame pacing on creation and, when first enabled, loads the
// application start scene (the configured one or the stored level, SceneDataManager::GetAppStartScene).
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"

namespace Services::Scenes {

class SimpleLoader : public engine::Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;  // frames per second
    static constexpr int VSYNC_COUNT = 0;         // pace by the frame-rate target, not by the display

    static void Reflect(engine::ComponentType<SimpleLoader>&) {}

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    static void HandleSceneLoaded(const engine::SceneInfo& scene);
};

}  // namespace Services::Scenes
