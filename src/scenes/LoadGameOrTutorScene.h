// The router scene: sends a player who has not completed the tutorial to the tutorial scene, everyone
// else to the level after the stored one. Loads through the NextSceneLoader on the same object.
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
