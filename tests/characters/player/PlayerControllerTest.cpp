// The player controller: stick reports stored for the next physics tick, StopMove, follow positions,
// the starting balance, registration with the tick registry and the clean-up at destruction.
#include "characters/player/PlayerController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "PlayerWorld.h"
#include "characters/player/PlayerResourcesController.h"
#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "settings/IChild.h"

using Gameplay::Characters::Children::IChild;
using Gameplay::Level::GameEntity::GameEntityManager;

namespace {

// Runs the player built from the PlayerWorld scene and checks its position, events and
// registrations after stick reports, physics steps and child hand-overs. Tests feed the stick in
// two ways: raising the event reaches the player at once, while a queued gamepad value is reported
// within a frame, after that frame's physics tick. Start must come before any use of player, input
// or animator, which are null until then. Whatever has to affect initialisation, such as a saved
// balance, an altered scene or a log capture, is therefore set up before Start.
class PlayerControllerTest : public player_test::PlayerWorld {};

// A child that only needs to exist: the player keys its follow offsets by child.
struct StubChild : IChild {
    bool IsChildCompletedLoop() const override { return false; }
    Gameplay::Characters::Children::ChildStatus Status() const override { return {}; }
    LevelEnvironment::Room::VisitRoomType CurrentNeedVisitRoom() const override { return {}; }
    // Throws instead of returning a dummy, so a follow position that read the child's own
    // transform would fail the test.
    engine::Transform& MyTransform() const override { throw std::logic_error("unused"); }
    bool IsAllVisitCompleted() const override { return false; }
    engine::Event<IChild&>& TookChildEvent() override { return took; }
    engine::Event<LevelEnvironment::Room::VisitRoomType>& TaskCompletedEvent() override { return completed; }
    void SetDestination(glm::vec3) override {}
    void FollowLeader(Gameplay::Characters::ILeader&) override {}
    void JoinToQueue(glm::vec3, glm::vec3) override {}
    void VisitRoom(LevelEnvironment::Room::IChildrenInteractableSlot&) override {}
    void TaskPerform(LevelEnvironment::Room::VisitRoomType,
                     LevelEnvironment::Room::IChildrenInteractableSlot&, float) override {}
    void ReturnToStorage() override {}
    void TakingInHands() override {}
    void ChildOnExit() override {}
    engine::Event<IChild&> took;
    engine::Event<LevelEnvironment::Room::VisitRoomType> completed;
};

}  // namespace

TEST_F(PlayerControllerTest, ReportsAreStoredAndOnlyTheLastBeforeATickMoves) {
    Start();
    PhysicsSteps(1);
    const glm::vec3 start = Position();
    input->StickInputEvent.Raise({1, 0});
    input->StickInputEvent.Raise({0, 1});
    input->StickInputEvent.Raise({0.5f, 0});
    EXPECT_EQ(Position(), start) << "a report moves nothing by itself";
    EXPECT_EQ(player->CurrentDirection(), glm::vec3(0.5f, 0, 0)) << "the stick's y is the ground's z";
    PhysicsSteps(1);
    // The stick input of that frame reports the gamepad's value again (zero), but only after the tick.
    const glm::vec3 moved = Position() - start;
    // Only the last report counts: 0.5 of 5 units per second over a single fixed step. Had the
    // first report won, x would be twice as large; had the second, the movement would be in z.
    EXPECT_NEAR(moved.x, 0.5f * SPEED * engine::Clock::FIXED_STEP, 1e-5f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-6f);
}

TEST_F(PlayerControllerTest, HalfDeflectionWalksAtHalfSpeedAndReportsHalf) {
    Start();
    engine::InputSystem::QueueLeftStick({0.0f, 0.5f});
    PhysicsSteps(2);  // the first frame's tick precedes the frame's report
    // Measured after the report has arrived, so all 50 steps that follow run at 2.5 units per
    // second.
    const glm::vec3 start = Position();
    PhysicsSteps(50);
    EXPECT_NEAR(Position().z - start.z, 0.5f * SPEED * 50 * engine::Clock::FIXED_STEP, 1e-4f);
    EXPECT_NEAR(animator->GetFloat("MOVE_SPEED"), 0.5f, 1e-3f);
    EXPECT_EQ(animator->TriggerCount("MOVE"), 1) << "MOVE once when the player starts moving";
}

TEST_F(PlayerControllerTest, StopMoveStepsOnceWithZeroButTheStoredDirectionStays) {
    Start();
    input->StickInputEvent.Raise({1, 0});
    std::vector<float> reports;
    player->GetComponent<Gameplay::Characters::Movement::PhysicsMoveEngine>()
        ->ChangeMoveSpeedEvent()
        .Subscribe(this, [&](float s) { reports.push_back(s); });
    const glm::vec3 before = Position();
    // No physics step runs between subscribing and the check, so the single zero in reports must
    // come from inside this call.
    player->StopMove();
    EXPECT_EQ(reports, std::vector<float>{0.0f}) << "one zero-speed step, at once";
    EXPECT_EQ(player->CurrentDirection(), glm::vec3(1, 0, 0));

    // The report raised above did not change the gamepad's own value. Without this line the next
    // frame would report zero and overwrite the stored direction.
    engine::InputSystem::QueueLeftStick({1, 0});  // the stick is still held
    PhysicsSteps(3);
    EXPECT_GT(Position().x, before.x) << "the next tick moves again";

    input->Deactivate();  // sends one zero report
    // The zero report only stores a direction; this step applies it, so the resting position is
    // read afterwards.
    PhysicsSteps(1);
    const glm::vec3 stopped = Position();
    PhysicsSteps(3);
    EXPECT_NEAR(glm::distance(Position(), stopped), 0.0f, 1e-5f);
}

TEST_F(PlayerControllerTest, FollowOffsetsAreDrawnOncePerChildWithinAGrowingBall) {
    Start();
    player->GetTransform().SetPosition({2, 0, 3});
    // The ball's centre lies 1.5 units behind the player, the follow distance in the fixture's
    // settings.
    const glm::vec3 centre = glm::vec3(2, 0, 3) - player->GetTransform().Forward() * 1.5f;
    // Sized once and never grown, so each child keeps its address, the only thing that tells these
    // identical stubs apart.
    std::vector<StubChild> children(12);
    std::vector<glm::vec3> offsets;
    bool anyHeight = false;
    for (size_t n = 0; n < children.size(); ++n) {
        offsets.push_back(player->GetFollowPosition(children[n]) - centre);
        // The radius grows by 0.4 with each stored offset: the first child stays within 0.4 of the
        // centre, the twelfth within 4.8.
        EXPECT_LT(glm::length(offsets[n]), (n + 1) * 0.4f) << "child " << n;
        anyHeight = anyHeight || std::abs(offsets[n].y) > 1e-3f;
    }
    EXPECT_TRUE(anyHeight) << "the offset is a point of the ball, height included";
    // Holds for the fixture's fixed seed; a different seed or order of draws could place the last
    // child near the centre.
    EXPECT_GT(glm::length(offsets.back()), 0.4f) << "later children spread wider (seeded draw)";

    player->GetTransform().SetPosition({-1, 0, 0});
    const glm::vec3 newCentre = glm::vec3(-1, 0, 0) - player->GetTransform().Forward() * 1.5f;
    EXPECT_EQ(player->GetFollowPosition(children[4]) - newCentre, offsets[4]) << "same child, same offset";

    player->OnTakeChildHandler(children[4]);  // handed to a room
    player->OnTakeChildHandler(children[4]);  // a second time: nothing to remove
    // Removing the entry leaves 11 offsets, so the new draw is the twelfth and may reach 4.8,
    // although this child's first draw, as the fifth, was limited to 2.0.
    const glm::vec3 fresh = player->GetFollowPosition(children[4]) - newCentre;
    EXPECT_NE(fresh, offsets[4]) << "a new offset after the hand-over";
    EXPECT_LT(glm::length(fresh), 12 * 0.4f) << "drawn as the 12th stored offset";
}

TEST_F(PlayerControllerTest, BalanceFromTheBankOrTheStartBalance) {
    // Saved before Start, since the balance is loaded during initialisation. The fixture's start
    // balance is 7, so 40 can only come from the bank.
    bank.SaveMoney(40);
    Start();
    EXPECT_EQ(player->GetBalance(), 40);
    EXPECT_EQ(&player->LeaderTransform(), &player->GetTransform());
}

TEST_F(PlayerControllerTest, RegistersForPhysicsAndLateTicksAndCleansUpWhenDestroyed) {
    // The registry is shared by all its managers and outlives a test, so this also shows that the
    // previous fixture's clean-up emptied it.
    EXPECT_EQ(GameEntityManager::FixedTickCount(), 0u);
    Start();
    EXPECT_EQ(player->GetBalance(), 7) << "nothing saved: the start balance";
    EXPECT_EQ(GameEntityManager::FixedTickCount(), 1u);
    EXPECT_EQ(GameEntityManager::TickLateCount(), 1u);
    EXPECT_EQ(GameEntityManager::TickCount(), 0u);
    EXPECT_EQ(input->StickInputEvent.SubscriberCount(), 1u);
    auto& engineEvents =
        player->GetComponent<Gameplay::Characters::Movement::PhysicsMoveEngine>()->ChangeMoveSpeedEvent();
    EXPECT_EQ(engineEvents.SubscriberCount(), 1u) << "the animation controller listens";

    world->Destroy(player->GetGameObject());
    // The counts are read after a full frame, which leaves room for a destruction that takes
    // effect only within the frame.
    world->StepFrame();
    EXPECT_EQ(GameEntityManager::FixedTickCount(), 0u);
    EXPECT_EQ(GameEntityManager::TickLateCount(), 0u);
    // The input canvas outlives the player, so a subscription left behind would send later reports
    // to a destroyed object.
    EXPECT_EQ(input->StickInputEvent.SubscriberCount(), 0u);
    PhysicsSteps(2);  // the forwarder ticks an empty registry
}

TEST_F(PlayerControllerTest, PlayerWithoutAnEngineLogsAndStaysInert) {
    auto scene = nlohmann::json{{"objects", player_test::PlayerObjects()}};
    // The index follows the component order in PlayerObjects: collider 0, rigid body 1, engine 2.
    // Reordering that list would remove something else.
    scene["objects"][0]["components"].erase(2);  // no PhysicsMoveEngine
    engine::LogCapture cap;
    Start(scene);
    EXPECT_TRUE(cap.Contains("no PhysicsMoveEngine"));
    EXPECT_FALSE(player->IsInitialized());
    EXPECT_EQ(GameEntityManager::FixedTickCount(), 0u);
    // With no engine to step, this call and the ticks below must simply do nothing.
    player->StopMove();
    PhysicsSteps(2);
}

TEST_F(PlayerControllerTest, HandsWithoutTheirOriginsAreNamedAndThePlayerStillWalks) {
    auto scene = nlohmann::json{{"objects", player_test::PlayerObjects()}};
    // Entry 7 is the resource controller, again counted by position in PlayerObjects.
    scene["objects"][0]["components"][7]["fields"].erase("_itemOrigin");
    engine::LogCapture cap;
    Start(scene);
    EXPECT_TRUE(cap.Contains("PlayerResourcesController on 'Player': _itemOrigin not set"));
    ASSERT_TRUE(player->IsInitialized());
    EXPECT_FALSE(player->ResourcesController()->IsInitialized());
    EXPECT_EQ(player->ChildrenInHandCount(), 0);
    engine::InputSystem::QueueLeftStick({1.0f, 0.0f});
    PhysicsSteps(30);
    EXPECT_GT(Position().x, 1.0f) << "the player walks, carrying nothing";
}
