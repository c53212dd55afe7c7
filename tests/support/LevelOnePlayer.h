// The first level as a player finds it, steered only through the gamepad's injected left stick: a
// player with no money, the level's collaborators found, and the walking helpers the end-to-end tests
// share.
//
// Level 1: the hall runs along z = 9 between the two rows of rooms, every room's door is reached
// straight from the hall (on the line x = room x), and the lobby lies down the corridor at x = 0.
#pragma once

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <vector>

#include "characters/player/PlayerController.h"
#include "data/PlayerBank.h"
#include "engine/InputSystem.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "rooms/CashBox.h"
#include "support/GameFixture.h"

namespace testing_support {

class LevelOnePlayer : public GameFixture {
  protected:
    static constexpr float HALL_Z = 9.0f;
    static constexpr float LOBBY_Z = -13.0f;
    static constexpr int FPS = 60;

    void SetUp() override {
        GameFixture::SetUp();
        MakeSingletons();
        ASSERT_TRUE(Services::Data::Player::PlayerBank().SaveMoney(0, true)) << "a player with no money";
        Enter("Level1");
        player = E().FindObject("Player")->GetComponent<Gameplay::Characters::Player::PlayerController>();
        ASSERT_TRUE(player && player->IsInitialized());
        process = E().FindObjectOfType<Gameplay::GameProcess>();
        box = E().FindObjectOfType<LevelEnvironment::Room::CashBox>();
        reception = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>();
        exitArea = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
        ASSERT_TRUE(process && process->GetMoneyFactory() && box && reception && exitArea);
    }

    glm::vec2 At() const {
        const glm::vec3 p = player->GetTransform().Position();
        return {p.x, p.z};
    }
    static glm::vec2 Ground(const engine::Transform& t) { return {t.Position().x, t.Position().z}; }

    // Pushes the stick toward each point in turn until the player stands within 0.4 of it, or until
    // `done` holds; false (and a test failure) when a point is not reached within `framesPerPoint`.
    template <class F>
    bool WalkThrough(const std::vector<glm::vec2>& points, F done, int framesPerPoint = 20 * FPS) {
        for (const glm::vec2& p : points) {
            for (int frames = framesPerPoint;; --frames) {
                const glm::vec2 d = p - At();
                if (glm::length(d) < 0.4f || done()) break;
                if (frames == 0) {
                    ADD_FAILURE() << "not at (" << p.x << ", " << p.y << "), stuck at (" << At().x << ", "
                                  << At().y << ")";
                    Stop();
                    return false;
                }
                engine::InputSystem::QueueLeftStick(glm::normalize(d));
                E().StepFrame();
            }
            if (done()) break;
        }
        Stop();
        return true;
    }
    bool WalkThrough(const std::vector<glm::vec2>& points) {
        return WalkThrough(points, [] { return false; });
    }
    // Lets go of the stick for a frame.
    void Stop() {
        engine::InputSystem::QueueLeftStick({0.0f, 0.0f});
        E().StepFrame();
    }
    // Steps frames until `done` holds, at most `frames` of them; whether it holds.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) E().StepFrame();
        return done();
    }

    Gameplay::Characters::Player::PlayerController* player = nullptr;
    Gameplay::GameProcess* process = nullptr;
    LevelEnvironment::Room::CashBox* box = nullptr;
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* reception = nullptr;
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* exitArea = nullptr;
};

}  // namespace testing_support
