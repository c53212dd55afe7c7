// The router scene: sends a player who has not completed the tutorial to the tutorial scene, everyone
// else to the stored level (the one they last played, or the next one once a level was completed; the
// first level when nothing is stored). Loads through the NextSceneLoader on the same object.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace Services::Scenes {

class LoadGameOrTutorScene : public engine::Component {
  public:
    static constexpr const char* GAME_TUTOR_SCENE = "GameTutorial";

    static void Reflect(engine::ComponentType<LoadGameOrTutorScene>&) {}

  protected:
    void OnStart() override;
};

}  // namespace Services::Scenes
