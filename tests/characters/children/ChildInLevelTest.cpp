// Children in the first level as its spawner makes them: led in by their parents from the spawn apron
// through the entrance, they wait at their places at the reception's gathering point with the bubble of
// their first room, a trigger volume like the player's reports them, and one of them then runs through
// every other state on the level's navigation.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <vector>

#include "characters/children/ChildController.h"
#include "characters/children/ChildWorld.h"
#include "characters/children/fsm/ChildWaitState.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Rigidbody.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/GatheringPoint.h"
#include "settings/GameSettings.h"
#include "support/GameFixture.h"

namespace children_test {
namespace {

using LevelEnvironment::Room::Lobby::ChildrenReceptionArea;

// Collects what its trigger volume reports.
class OverlapRecorder : public engine::Component {
  public:
    std::vector<IChild*> children;

  protected:
    void OnTriggerOverlap(engine::Collider& other) override {
        if (auto* child = other.GetGameObject().GetComponent<IChild>()) children.push_back(child);
    }
};

class ChildInLevelTest : public testing_support::GameFixture {
  protected:
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < int(maxSeconds * 60.0) && !done(); ++i) E().StepFrame();
        return done();
    }
};

TEST_F(ChildInLevelTest, DeliveredChildrenWaitAtTheReceptionAndOneRunsEveryState) {
    MakeSingletons();
    Enter("Level1");
    auto* reception = E().FindObjectOfType<ChildrenReceptionArea>();
    ASSERT_NE(reception, nullptr);
    const auto& characters =
        Services::Data::GameSettings::GameSettings::Instance()->GameProcessConfig().CharacterSettings();
    const LevelEnvironment::GatheringPoint& point = *reception->GetGatheringPoint();

    // The reception asks, the spawner answers: parents lead children in from the spawn apron and hand
    // them over; each walks to its place and waits.
    std::vector<ChildController*> kids;
    auto firstThreeWaiting = [&] {
        kids.clear();
        for (IChild* c : point.Children())
            if (kids.size() < 3) kids.push_back(dynamic_cast<ChildController*>(c));
        if (kids.size() < 3) return false;
        for (ChildController* c : kids)
            if (!c || !c->IsInState<Gameplay::Characters::FSM::Children::ChildWaitState>()) return false;
        return true;
    };
    ASSERT_TRUE(StepUntil(firstThreeWaiting, 60.0)) << "no three children were delivered and waiting";
    for (size_t i = 0; i < kids.size(); ++i) {
        const glm::vec3 place = point.GetQuadPosition(point.GetTransform(), 4, static_cast<int>(i));
        EXPECT_LT(glm::distance(kids[i]->GetTransform().Position(), place), 1.0f) << i;
        EXPECT_EQ(kids[i]->Status(), ChildStatus::WAIT);
        EXPECT_NE(kids[i]->CurrentLeader(), nullptr) << "it came in following its parent";
    }
    E().StepSeconds(characters.ChildrenSettings().EmotionWaitTime() + 0.1);
    for (ChildController* c : kids) EXPECT_EQ(Bubble(*c), "Bath");

    // A trigger volume on a body, as the player carries one, reports the child standing in it.
    engine::GameObject& probe = E().CreateObject("Probe");
    probe.GetTransform().SetPosition(kids[0]->GetTransform().Position());
    probe.AddComponent<engine::Rigidbody>().SetKinematic(true);
    probe.AddComponent<engine::SphereCollider>().SetTrigger(true);
    auto& recorder = probe.AddComponent<OverlapRecorder>();
    E().StepFrames(3);
    EXPECT_NE(std::find(recorder.children.begin(), recorder.children.end(), static_cast<IChild*>(kids[0])),
              recorder.children.end());

    // The first child goes through every other state on the level's navigation: led into the bathroom,
    // queued there, bathed at a slot, sent to the room's exit, carried and put down at the return area.
    ChildController& child = *kids[0];
    engine::GameObject& leaderObject = E().CreateObject("Leader");
    leaderObject.GetTransform().SetPosition(child.GetTransform().Position() + glm::vec3(0, 0, 1));
    auto& leaderAgent = leaderObject.AddComponent<engine::NavMeshAgent>();
    const int waiting = point.ChildCount();
    child.FollowLeader(leaderObject.AddComponent<WalkingLeader>());
    EXPECT_EQ(point.ChildCount(), waiting - 1);
    const glm::vec3 bathroom = E().FindObject("Bathroom")->GetTransform().Position();
    ASSERT_TRUE(leaderAgent.SetDestination(bathroom));
    ASSERT_TRUE(StepUntil(
        [&] { return leaderAgent.Arrived() && !child.GetComponent<engine::NavMeshAgent>()->Enabled(); },
        30.0))
        << "the leader or its follower never got to the bathroom";
    EXPECT_LT(glm::distance(child.GetTransform().Position(), bathroom), 3.5f);

    child.JoinToQueue(child.GetTransform().Position() + glm::vec3(0.5f, 0, 0), {0, 0, 1});
    E().StepSeconds(1.7);
    ASSERT_EQ(child.Status(), ChildStatus::IN_QUEUE);
    auto& bath = E().CreateObject("Bath").AddComponent<PerformingSlot>();
    bath.GetTransform().SetPosition(bathroom + glm::vec3(2, 0, 2));
    child.VisitRoom(bath);
    ASSERT_TRUE(StepUntil([&] { return bath.done; }, 20.0)) << "the bath was never reached or never finished";
    EXPECT_EQ(child.CurrentNeedVisitRoom(), VisitRoomType::PLAYGROUND);

    child.SetDestination(bathroom + glm::vec3(0, 0, -2));
    ASSERT_TRUE(StepUntil([&] { return child.Status() == ChildStatus::WAIT; }, 10.0));
    child.TakingInHands();
    EXPECT_EQ(child.Status(), ChildStatus::KEEP_BUSY);
    const glm::vec3 returnArea = E().FindObject("ReturnArea")->GetTransform().Position();
    child.SetDestination(returnArea);
    ASSERT_TRUE(StepUntil([&] { return child.Status() == ChildStatus::WAIT; }, 30.0))
        << "the child never walked to the return area";
    EXPECT_LT(glm::distance(child.GetTransform().Position(), returnArea), 1.0f);
    E().StepSeconds(characters.ChildrenSettings().EmotionWaitTime() + 0.1);
    EXPECT_EQ(Bubble(child), "Play");
}

}  // namespace
}  // namespace children_test
