// A small world for player tests: the player character and the input canvas from a scene document, a
// stand-in for the game process that forwards the registry's ticks, and the calls the game process
// makes at initialisation (touch controls into the stick, then the player).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/movement/PhysicsMoveEngine.h"
#include "characters/player/PlayerController.h"
#include "data/PlayerBank.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Rigidbody.h"
#include "engine/SceneManager.h"
#include "frame/GameEntityManager.h"
#include "input/TouchControls.h"
#include "input/VirtualGamepadInputManager.h"
#include "settings/PlayerSettings.h"
#include "support/TempDir.h"

namespace player_test {

// Forwards the registry's ticks every frame, physics step and late frame, as a running game process.
class TickForwarder : public engine::Component {
  public:
    Gameplay::Level::GameEntity::GameEntityManager manager;

  protected:
    void OnFrame() override { manager.OnUpdate(); }
    void OnPhysicsTick() override { manager.OnFixedUpdate(); }
    void OnLateFrame() override { manager.OnLateUpdate(); }
};

// The player (capsule, rigid body, engine, animator, animation controller, controller, trigger sphere and
// resource controller with its hand and stack origins) at `position`, and
// the input canvas with the floating stick (screen 1280 x 720, 640 x 360 reference, 100 px drag range).
inline nlohmann::json PlayerObjects(const std::string& position = "[0, 0, 0]") {
    return nlohmann::json::parse(R"([
      {"name": "Player", "id": "player", "position": )" +
                                 position + R"(, "components": [
         {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
         {"type": "Rigidbody"},
         {"type": "PhysicsMoveEngine"},
         {"type": "Animator", "id": "playerAnimator", "fields": {"parameters": [
            {"name": "MOVE", "type": "trigger"}, {"name": "MOVE_SPEED", "type": "float"},
            {"name": "CARRY", "type": "bool"}]}},
         {"type": "PlayerAnimationController", "fields": {"_animator": "playerAnimator"}},
         {"type": "PlayerController", "fields": {"_resourcesController": "resources"}},
         {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 3}},
         {"type": "PlayerResourcesController", "id": "resources",
          "fields": {"_itemOrigin": "itemOrigin", "_childrenStackOrigin": "stackOrigin"}}],
       "children": [
         {"name": "ItemOrigin", "id": "itemOrigin", "position": [0, 1, 0.5]},
         {"name": "ChildrenStackOrigin", "id": "stackOrigin", "position": [0, 1, 0.5]}]},
      {"name": "InputCanvas", "components": [
         {"type": "Canvas"},
         {"type": "CanvasScaler", "fields": {"referenceResolution": [640, 360]}},
         {"type": "VirtualGamepadInputManager", "fields": {"_stick": "stick", "_isUseAcrossScreen": true}}],
       "children": [
         {"name": "Stick", "id": "stick", "components": [
            {"type": "UiRect", "fields": {"size": [200, 200], "pivot": [0, 0]}},
            {"type": "Image", "id": "ring"},
            {"type": "VirtualStick", "fields": {"_stickImages": ["ring"]}},
            {"type": "OnScreenStickControl", "fields": {"_movementRange": 100}}]}]}])");
}

class PlayerWorld : public ::testing::Test {
  protected:
    static constexpr float SPEED = 5.0f;  // units per second

    PlayerWorld() {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;  // the touch controls' action map
        o.seed = 11;
        world = std::make_unique<engine::Engine>(o);
    }
    ~PlayerWorld() override {
        world.reset();
        Gameplay::Level::GameEntity::GameEntityManager().Clear();
    }

    // Loads the scene, then initialises as the game process does: the stick, the player, the stick on.
    void Start(nlohmann::json scene = {}) {
        if (scene.is_null()) scene = {{"objects", PlayerObjects()}};
        auto op = world->Scenes().LoadSceneFromJson("PlayerWorld", scene);
        ASSERT_TRUE(op.Succeeded()) << (op.Error() ? op.Error()->ToString() : "");
        forwarder = &world->CreateObject("GameProcess").AddComponent<TickForwarder>();
        input = world->FindObject("InputCanvas")->GetComponent<Core::Input::VirtualGamepadInputManager>();
        player = world->FindObject("Player")->GetComponent<Gameplay::Characters::Player::PlayerController>();
        animator = player->GetComponent<engine::Animator>();
        body = player->GetComponent<engine::Rigidbody>();
        input->Init(std::make_shared<Core::Input::TouchControls>());
        player->Init(input, settings, nullptr, bank);
        input->Activate();
    }
    glm::vec3 Position() const { return player->GetTransform().Position(); }
    // Frames until `count` more physics steps have run.
    void PhysicsSteps(int count) {
        for (int i = 0; i < count; ++i)
            for (const engine::Ticks s = engine::Time::FixedStepCount(); engine::Time::FixedStepCount() == s;)
                world->StepFrame();
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    Services::Data::Player::PlayerBank bank;
    Services::Data::GameSettings::PlayerSettings settings{
        {0.25f, 4, 3, 7, 1.0f, 0.3f},
        std::make_shared<const Services::Data::GameSettings::MovingSettings>(SPEED, 720.0f),
        {1.5f, 0.4f}};
    TickForwarder* forwarder = nullptr;
    Core::Input::VirtualGamepadInputManager* input = nullptr;
    Gameplay::Characters::Player::PlayerController* player = nullptr;
    engine::Animator* animator = nullptr;
    engine::Rigidbody* body = nullptr;
};

}  // namespace player_test
