// End to end on the real first level: the game process initialises the stick and the player, the player
// walks under injected input (the touch screen through the on-screen stick, and the gamepad's left
// stick) into a wall and around it through a door, and a few walking characters on the navigation
// engine cross the level to their points.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <vector>

#include "characters/movement/NavMeshMoveEngine.h"
#include "characters/player/PlayerController.h"
#include "engine/Animator.h"
#include "engine/InputSystem.h"
#include "engine/Navigation.h"
#include "frame/GameProcess.h"
#include "input/VirtualGamepadInputManager.h"
#include "support/GameFixture.h"

using engine::InputSystem;
using engine::TouchPhase;
using Gameplay::Characters::Player::PlayerController;

namespace {

// Level 1: the hall lies between the wall rows at z = 4 and z = 14; the top row's middle wall spans
// x -8.2..8.2 with the bedroom door to its west (x -11.8..-8.2) and the dining-room door to its east.
constexpr float TOP_WALL_Z = 14.0f;
constexpr float BEDROOM_DOOR_MIN_X = -11.8f;
constexpr float BEDROOM_DOOR_MAX_X = -8.2f;

class LevelWalkTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeSingletons();
        Enter("Level1");
        player = E().FindObject("Player")->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->IsInitialized()) << "the game process initialised the player";
        auto* input = E().FindObject("InputCanvas")->GetComponent<Core::Input::VirtualGamepadInputManager>();
        ASSERT_TRUE(input->IsActive()) << "the game process started: the stick is active";
    }
    glm::vec3 At() const { return player->GetTransform().Position(); }
    // Steps frames until `done` (at most `seconds`), checking every frame that the player does not cross
    // the top wall's line outside the bedroom door.
    bool WalkUntil(const std::function<bool(glm::vec3)>& done, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            E().StepFrame();
            const glm::vec3 p = At();
            if (std::abs(p.z - TOP_WALL_Z) < 0.2f) {
                EXPECT_TRUE(p.x > BEDROOM_DOOR_MIN_X && p.x < BEDROOM_DOOR_MAX_X)
                    << "through the wall at x " << p.x;
            }
            if (done(p)) return true;
        }
        return false;
    }

    PlayerController* player = nullptr;
};

}  // namespace

TEST_F(LevelWalkTest, PlayerWalksIntoAWallAndAroundItThroughTheDoor) {
    const glm::vec3 start = At();
    ASSERT_NEAR(start.z, 9.0f, 0.01f) << "at the level's PlayerStart";

    // North on the gamepad's stick, straight at the middle wall: it stops the player.
    InputSystem::QueueLeftStick({0.0f, 1.0f});
    EXPECT_FALSE(WalkUntil([](glm::vec3 p) { return p.z > TOP_WALL_Z; }, 2.0));
    EXPECT_GT(At().z, 12.5f) << "walked up to the wall";
    EXPECT_LT(At().z, TOP_WALL_Z - 0.4f) << "and no further";
    EXPECT_NEAR(At().x, start.x, 0.05f);
    InputSystem::QueueLeftStick({0.0f, 0.0f});

    // West by dragging on the touch screen: the floating stick's on-screen control turns the drag into
    // the left stick (a full drag to the left).
    InputSystem::QueueTouch(TouchPhase::Began, {900, 300});
    InputSystem::QueueTouch(TouchPhase::Moved, {700, 300});
    EXPECT_TRUE(WalkUntil([](glm::vec3 p) { return p.x < -10.0f; }, 5.0)) << "reached the door's x";
    InputSystem::QueueTouch(TouchPhase::Ended, {700, 300});
    E().StepFrame();
    const glm::vec3 atDoor = At();

    // North again, now through the door, then east along the inside of the wall.
    InputSystem::QueueLeftStick({0.0f, 1.0f});
    EXPECT_TRUE(WalkUntil([](glm::vec3 p) { return p.z > 17.0f; }, 3.0)) << "through the bedroom door";
    InputSystem::QueueLeftStick({1.0f, 0.0f});
    EXPECT_TRUE(WalkUntil([](glm::vec3 p) { return p.x > -5.0f; }, 3.0));
    InputSystem::QueueLeftStick({0.0f, 0.0f});
    E().StepSeconds(0.5);
    const glm::vec3 end = At();
    EXPECT_GT(end.z, TOP_WALL_Z + 0.5f) << "behind the wall it first walked into";
    EXPECT_LT(std::abs(end.x - atDoor.x - 5.0f), 2.0f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f) << "on the floor";

    auto* animator = player->GetComponent<engine::Animator>();
    // Set off from standing twice: at the first push north, and north after the drag was released (the
    // stick going from north straight to the drag, or from north to east, is no new start).
    EXPECT_EQ(animator->TriggerCount("MOVE"), 2) << "MOVE each time the player set off";
    EXPECT_NEAR(animator->GetFloat("MOVE_SPEED"), 0.0f, 1e-3f) << "standing";
}

TEST_F(LevelWalkTest, WalkingCharactersCrossTheLevelToTheirPoints) {
    struct Walk {
        glm::vec3 from, to;
    };
    const Walk walks[] = {
        {{-8, 0, -26}, {-10, 0, 22}},    // from outside the entrance into the bedroom
        {{8, 0, -26}, {10, 0, 22}},      // into the dining room
        {{0, 0, -14}, {-11.5f, 0, -3}},  // reception to the bathroom
        {{0, 0, 9}, {11.5f, 0, -3}},     // hall to the playground
    };
    std::vector<Gameplay::Characters::Movement::NavMeshMoveEngine*> engines;
    for (const Walk& w : walks) {
        auto& go = E().CreateObject("Walker");
        go.GetTransform().SetPosition(w.from);
        auto& agent = go.AddComponent<engine::NavMeshAgent>();
        agent.stoppingDistance = 0.3f;
        auto& e = go.AddComponent<Gameplay::Characters::Movement::NavMeshMoveEngine>();
        e.Init(3.0f, 360.0f);
        engines.push_back(&e);
    }
    for (size_t i = 0; i < engines.size(); ++i) engines[i]->MoveTo(walks[i].to);
    E().StepSeconds(40.0);
    for (size_t i = 0; i < engines.size(); ++i) {
        const glm::vec3 p = engines[i]->GetTransform().Position();
        EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(walks[i].to.x, walks[i].to.z)), 0.6f)
            << "walker " << i;
        engines[i]->Stop();
    }
}

TEST_F(LevelWalkTest, LeavingTheLevelSavesThePlayersBalance) {
    ASSERT_EQ(player->GetBalance(), 20) << "a fresh game starts with the configured balance";
    LeaveLevel();
    EXPECT_EQ(Committed("PlayerBank"), "20");
}
