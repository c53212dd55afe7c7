// One child's road through a small level on the real engine and navigation: from where it appears to a
// gathering point, waiting there, following a leader through a door, queueing, visiting a slot, and back
// to waiting with the bubble of its next room.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>

#include <nlohmann/json.hpp>

#include "characters/children/ChildController.h"
#include "characters/children/ChildWorld.h"
#include "characters/children/fsm/ChildCompletedVisitState.h"
#include "characters/children/fsm/ChildFollowLeaderState.h"
#include "characters/children/fsm/ChildVisitRoomState.h"
#include "characters/children/fsm/ChildWaitState.h"
#include "engine/SceneManager.h"
#include "lobby/GatheringPoint.h"

namespace children_test {
namespace {

using namespace Gameplay::Characters::FSM::Children;
using LevelEnvironment::GatheringPoint;

// The south half holds the lobby, the north half the room, and a wall with a 3 m door lies between.
const char* LEVEL = R"({
  "settings": {"navigation": {"agentRadius": 0.35, "cellSize": 0.2, "cellHeight": 0.1}},
  "objects": [
    {"name": "Floor", "components": [{"type": "NavMeshFloor", "fields": {"size": [30, 0.2, 30]}}]},
    {"name": "WallWest", "position": [-8.5, 0, 0],
     "components": [{"type": "NavMeshObstacle", "fields": {"size": [14, 2.5, 0.4]}}]},
    {"name": "WallEast", "position": [8.5, 0, 0],
     "components": [{"type": "NavMeshObstacle", "fields": {"size": [14, 2.5, 0.4]}}]},
    {"name": "Gathering", "position": [-6, 0, -8], "components": [{"type": "GatheringPoint"}]},
    {"template": "ChildGirl", "name": "Child", "position": [6, 0, -11]}
  ]
})";

class ChildJourneyTest : public ChildWorld {
  protected:
    // Steps frames until `done` holds; false after `maxSeconds` of game time.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60.0) && !done(); ++i) E().StepFrame();
        return done();
    }
};

TEST_F(ChildJourneyTest, AChildWalksWaitsFollowsQueuesAndVisitsThroughTheEngine) {
    auto op = E().Scenes().LoadSceneFromJson("Journey", nlohmann::json::parse(LEVEL));
    ASSERT_TRUE(op.Succeeded()) << (op.Error() ? op.Error()->ToString() : "");
    E().StepFrame();
    auto& child = *E().FindObject("Child")->GetComponent<ChildController>();
    auto& point = *E().FindObject("Gathering")->GetComponent<GatheringPoint>();
    child.Init(
        Settings(1.0f), storage,
        Tasks({{VisitRoomType::BATHROOM, 1}, {VisitRoomType::PLAYGROUND, 1}, {VisitRoomType::EXIT, 1}}));

    // Sent to the gathering point: walks there (17 m) and waits, showing what it needs after 1 s.
    point.Init();
    point.AddCharacter(child);
    ASSERT_TRUE(StepUntil([&] { return child.IsInState<ChildWaitState>(); }, 15.0)) << "never arrived";
    EXPECT_LT(glm::distance(child.GetTransform().Position(), glm::vec3(-6, 0, -8)), 1.0f);
    EXPECT_EQ(child.Status(), ChildStatus::WAIT);
    EXPECT_EQ(Bubble(child), "");
    Seconds(1.1);
    EXPECT_EQ(Bubble(child), "Bath");

    // A leader takes it from the point and walks through the door into the room.
    engine::GameObject& leaderObject = Make("Leader", {-6, 0, -10});
    leaderObject.AddComponent<engine::NavMeshAgent>().speed = 2.5f;
    auto& leader = leaderObject.AddComponent<WalkingLeader>();
    child.FollowLeader(leader);
    EXPECT_EQ(point.ChildCount(), 0);
    EXPECT_EQ(point.TakenChildCount(), 1);
    EXPECT_EQ(Bubble(child), "");
    ASSERT_TRUE(leaderObject.GetComponent<engine::NavMeshAgent>()->SetDestination({2, 0, 6}));
    ASSERT_TRUE(
        StepUntil([&] { return leaderObject.GetComponent<engine::NavMeshAgent>()->Arrived(); }, 20.0));
    // It catches up and stands still behind the leader.
    ASSERT_TRUE(StepUntil([&] { return !child.GetComponent<engine::NavMeshAgent>()->Enabled(); }, 5.0));
    EXPECT_TRUE(child.IsInState<ChildFollowLeaderState>());
    EXPECT_GT(child.GetTransform().Position().z, 0.5f) << "the child came through the door";
    EXPECT_LT(glm::distance(child.GetTransform().Position(), leaderObject.GetTransform().Position()), 3.0f);

    // Into the queue, then a slot calls it.
    child.JoinToQueue({0, 0, 5}, {0, 0, 1});
    Seconds(1.7);
    EXPECT_EQ(child.Status(), ChildStatus::IN_QUEUE);
    EXPECT_LT(glm::distance(child.GetTransform().Position(), glm::vec3(0, 0, 5)), 1e-3f);
    auto& slot = Make("Bath", {5, 0, 10}).AddComponent<PerformingSlot>();
    child.VisitRoom(slot);
    ASSERT_TRUE(StepUntil([&] { return !slot.started.empty(); }, 10.0)) << "never reached the slot";
    ASSERT_TRUE(StepUntil([&] { return slot.done; }, 5.0)) << "the bath never finished";
    EXPECT_TRUE(child.IsInState<ChildCompletedVisitState>());
    EXPECT_EQ(child.CurrentNeedVisitRoom(), VisitRoomType::PLAYGROUND);

    // Sent to the room's exit point: walks there and waits for the playground.
    child.SetDestination({8, 0, 4});
    ASSERT_TRUE(StepUntil([&] { return child.IsInState<ChildWaitState>(); }, 10.0));
    Seconds(1.1);
    EXPECT_EQ(Bubble(child), "Play");
    EXPECT_FALSE(child.IsAllVisitCompleted());
}

}  // namespace
}  // namespace children_test
