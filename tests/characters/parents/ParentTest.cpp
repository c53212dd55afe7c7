// One parent's road under the engine's navigation, and the two situations in which a parent could
// leave the return area serving nobody.
#include "characters/parents/ParentController.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "characters/parents/ParentBackToHomeState.h"
#include "characters/parents/ParentMoveToPositionState.h"
#include "characters/parents/ParentReturnForChildState.h"
#include "characters/parents/ParentTakingChildState.h"
#include "characters/parents/ParentWaitState.h"
#include "characters/parents/ParentWorld.h"
#include "items/Vector3Math.h"
#include "lobby/GatheringPoint.h"

namespace {

using namespace Gameplay::Characters::FSM::Parent;
using Core::Helpers::Vector3Math;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IParent;
using testing_support::FakeChild;

class ParentTest : public testing_support::ParentWorld {
  protected:
    engine::GameObject& Bubble(ParentController& p) {
        for (engine::Transform* t : p.GetTransform().Children())
            if (t->GetGameObject().Name() == "Bubble") return t->GetGameObject();
        ADD_FAILURE() << "no bubble";
        return p.GetGameObject();
    }
    static float Sqr(glm::vec3 a, glm::vec3 b) { return Vector3Math::GetSqrDistanceXZ(a, b); }
};

TEST_F(ParentTest, OneParentBringsAChildComesBackQueuesCollectsPaysAndGoesHome) {
    const glm::vec3 home(0, 0, -20);
    ParentController& parent = MakeParent(home, 2.7f);
    ASSERT_TRUE(parent.IsIn<ParentWaitState>());
    int completed = 0, paid = 0;
    engine::Ticks paidAt = 0;
    parent.TookChildCompletedEvent().Subscribe(this, [&](IParent&) { ++completed; });
    parent.PayForChildEvent().Subscribe(this, [&](IParent&) {
        ++paid;
        paidAt = engine::Time::Tick();
        EXPECT_TRUE(parent.IsIn<ParentBackToHomeState>());
    });

    // Kept waiting, it shows the angry bubble after the whole seconds of its wait time: 2.7 s -> 2000 ms.
    const engine::Ticks waitStart = engine::Time::Tick();
    ASSERT_TRUE(RunUntil([&] { return Bubble(parent).ActiveSelf(); }, 5.0));
    EXPECT_EQ(engine::Time::Tick() - waitStart, 120) << "on its frame";

    // Bringing a child: it follows, is handed over within squared distance 10 of the reception.
    FakeChild& own = MakeChild(home + glm::vec3(1, 0, 0));
    parent.TakingChildToKindergarten(own, *reception);
    EXPECT_FALSE(Bubble(parent).ActiveSelf()) << "leaving the wait hides the bubble";
    ASSERT_TRUE(parent.IsIn<ParentTakingChildState>());
    EXPECT_EQ(own.leader, &parent);
    // The own child follows one metre to the parent's right: at yaw a (degrees, turning +z toward +x), the
    // right hand points along (cos a, 0, -sin a).
    const glm::quat facing = parent.GetTransform().Rotation();
    for (float yaw : {0.0f, 90.0f, 180.0f, -45.0f}) {
        SCOPED_TRACE(yaw);
        parent.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        const float a = glm::radians(yaw);
        EXPECT_LT(glm::distance(parent.GetFollowPosition(own),
                                Pos(parent) + glm::vec3(std::cos(a), 0, -std::sin(a))),
                  1e-4f);
    }
    parent.GetTransform().SetRotation(facing);
    FakeChild& other = MakeChild({});
    EXPECT_LT(glm::distance(parent.GetFollowPosition(other), Pos(parent)), 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return !own.destinations.empty(); }));
    EXPECT_LE(Sqr(Pos(parent), reception->GetTransform().Position()),
              ParentTakingChildState::MIN_DIST_TO_POINT);
    EXPECT_GT(Sqr(Pos(parent), reception->GetTransform().Position()), 5.0f)
        << "handed over on arrival, not later";
    EXPECT_EQ(parent.CurrentChild(), nullptr);
    EXPECT_EQ(reception->GetGatheringPoint()->ChildCount(), 1);

    // Home within 10, then waiting.
    ASSERT_TRUE(RunUntil([&] { return completed == 1; }));
    EXPECT_LE(Sqr(Pos(parent), home), 10.0f);
    EXPECT_TRUE(parent.IsIn<ParentWaitState>());

    // Coming back: the event one update later, a 2500 ms stand, the walk towards the line.
    parent.ReturnForChildWithDelay(*area, 2.5f);
    EXPECT_TRUE(parent.IsIn<ParentWaitState>());
    Frame();
    ASSERT_TRUE(parent.IsIn<ParentReturnForChildState>());
    const engine::Ticks standStart = engine::Time::Tick();
    const glm::vec3 stood = Pos(parent);
    ASSERT_TRUE(RunUntil([&] { return glm::distance(Pos(parent), stood) > 1e-3f; }, 5.0));
    // The wait ends in the task phase of frame 150; the crowd moves it in the next frame's navigation phase.
    EXPECT_EQ(engine::Time::Tick() - standStart, 150 + 1) << "frames: the 2.5 s stand, then the first step";

    // Within 200 of the line's head it stops, is queued one update later and walks to its place.
    const glm::vec3 head = area->QueueOrigin()->Position();
    ASSERT_TRUE(RunUntil([&] { return parent.IsIn<ParentWaitState>(); }));
    EXPECT_LE(Sqr(Pos(parent), head), ParentReturnForChildState::MIN_DIST_TO_QUEUE_POSITION);
    EXPECT_GT(Sqr(Pos(parent), head), 150.0f);
    EXPECT_TRUE(area->Parents().empty());
    Frame();
    ASSERT_EQ(area->Parents().size(), 1u);
    ASSERT_TRUE(parent.IsIn<ParentMoveToPositionState>());

    // The arrival test runs every 100 ms.
    engine::Ticks reachedAt = -1;
    ASSERT_TRUE(RunUntil([&] {
        if (reachedAt < 0 && Sqr(Pos(parent), head) <= ParentMoveToPositionState::MIN_DIST_TO_POINT)
            reachedAt = engine::Time::Tick();
        return parent.IsIn<ParentWaitState>();
    }));
    ASSERT_GE(reachedAt, 0);
    EXPECT_LE(engine::Time::Tick() - reachedAt, 6) << "frames";

    // A finished child (another family's) is brought in; 4 s later the parent is sent for it.
    FakeChild& finished = MakeChild(area->ChildGatheringPoint()->GetTransform().Position());
    area->AddChild(finished);
    finished.status = ChildStatus::WAIT;
    ASSERT_TRUE(RunUntil([&] { return parent.IsIn<ParentBackToHomeState>(); }, 6.0));
    EXPECT_EQ(parent.CurrentChild(), &finished);
    // It reaches the receipt point, calls the child (which comes), pays once it is within 20.
    ASSERT_TRUE(RunUntil([&] { return finished.leader == &parent; }));
    EXPECT_LE(Sqr(Pos(parent), area->ReceiptPoint()->Position()), 2.0f);
    ASSERT_TRUE(RunUntil([&] { return paid == 1; }, 1.0)) << "the child stands within reach";
    Run(1.0);
    EXPECT_EQ(area->GetCashBox()->MoneyAmount(), 3);

    // Home 2200 ms after paying, then both back to their pools.
    const glm::vec3 payPlace = Pos(parent);
    ASSERT_TRUE(RunUntil([&] { return glm::distance(Pos(parent), payPlace) > 1e-3f; }, 3.0));
    EXPECT_EQ(engine::Time::Tick() - paidAt, 132 + 1) << "frames: the 2.2 s wait, then the first step";
    ASSERT_TRUE(RunUntil([&] { return !storage.returned.empty(); }));
    EXPECT_LE(Sqr(Pos(parent), home), ParentBackToHomeState::MIN_DIST);
    EXPECT_EQ(storage.returned[0], &parent);
    EXPECT_EQ(finished.calls.back(), "ReturnToStorage");
    EXPECT_EQ(parent.CurrentState(), nullptr);
    EXPECT_EQ(paid, 1);
}

// The release finds the parent either still walking to its place or already standing at the receipt
// point (it is back in its wait state before TakeChild comes): either way it collects its child.
TEST_F(ParentTest, AParentSentForAChildCollectsItFromTheMoveStateAndFromTheWaitState) {
    struct Case {
        const char* name;
        glm::vec3 start;  // where the parent stands when it is released
    };
    const glm::vec3 receipt = area->ReceiptPoint()->Position();
    for (const Case c : {Case{"walking", receipt + glm::vec3(0, 0, -8)}, Case{"already there", receipt}}) {
        SCOPED_TRACE(c.name);
        ParentController& parent = MakeParent(c.start);
        int paid = 0;
        parent.PayForChildEvent().Subscribe(this, [&](IParent&) { ++paid; });
        FakeChild& child = MakeChild(receipt + glm::vec3(1, 0, 1));
        parent.MoveToPosition(receipt);
        parent.TakeChild(child);
        EXPECT_TRUE(parent.IsIn<ParentBackToHomeState>());
        ASSERT_TRUE(RunUntil([&] { return paid == 1; }, 10.0));
        parent.PayForChildEvent().Unsubscribe(this);
    }
}

// A child that is still walking to its waiting place ignores the parent's call; once it stands waiting,
// the parent calls it again and it comes.
TEST_F(ParentTest, AParentCallsAChildAgainThatIgnoredTheFirstCall) {
    const glm::vec3 receipt = area->ReceiptPoint()->Position();
    ParentController& parent = MakeParent(receipt);
    int paid = 0;
    parent.PayForChildEvent().Subscribe(this, [&](IParent&) { ++paid; });
    FakeChild& child = MakeChild(receipt + glm::vec3(-8, 0, 0));
    child.status = ChildStatus::KEEP_BUSY;  // walking to its place
    parent.MoveToPosition(receipt);
    parent.TakeChild(child);
    Run(1.0);
    ASSERT_EQ(std::count(child.calls.begin(), child.calls.end(), "FollowLeader"), 1);
    EXPECT_EQ(paid, 0);

    child.status = ChildStatus::WAIT;  // arrived: waiting, the first call forgotten
    Frame();
    EXPECT_EQ(std::count(child.calls.begin(), child.calls.end(), "FollowLeader"), 2);
    child.status = ChildStatus::KEEP_BUSY;  // following now
    child.GetTransform().SetPosition(parent.GetFollowPosition(child));
    ASSERT_TRUE(RunUntil([&] { return paid == 1; }, 1.0));
}

// A child that never gets through (hemmed in by a crowd) keeps its parent waiting for 30 s, no longer:
// then the parent pays, walks home, and the child goes back to its pool with it.
TEST_F(ParentTest, AParentWhoseChildCannotComePaysAfterItsPatienceAndLeaves) {
    const glm::vec3 receipt = area->ReceiptPoint()->Position();
    ParentController& parent = MakeParent(receipt);
    int paid = 0;
    parent.PayForChildEvent().Subscribe(this, [&](IParent&) { ++paid; });
    FakeChild& child = MakeChild(receipt + glm::vec3(-8, 0, 0));  // waits, and never walks
    parent.MoveToPosition(receipt);
    parent.TakeChild(child);
    Run(ParentBackToHomeState::MAX_WAIT_FOR_CHILD_SECONDS - 0.5);
    EXPECT_EQ(paid, 0) << "paid before the child could have come";
    ASSERT_TRUE(RunUntil([&] { return paid == 1; }, 1.0)) << "still waiting for a child that cannot come";
    ASSERT_TRUE(RunUntil(
        [&] { return std::count(child.calls.begin(), child.calls.end(), "ReturnToStorage") == 1; }, 30.0));
}

TEST_F(ParentTest, DeferredActionsComeOneUpdateLaterAndNotAfterAClear) {
    // A wait time under one second shows the bubble as the wait starts; a huge one (3e6 s, beyond what
    // whole milliseconds in an int hold) is a long wait, not none.
    EXPECT_TRUE(Bubble(MakeParent({-5, 0, 0}, 0.5f)).ActiveSelf());
    ParentController& patient = MakeParent({-8, 0, 0}, 3.0e6f);
    Frame();
    Frame();
    EXPECT_FALSE(Bubble(patient).ActiveSelf()) << "a 3e6 s wait shows no bubble at once";

    ParentController& parent = MakeParent({0, 0, 0});
    parent.ReturnForChildWithDelay(*area, 2.0f);
    parent.Clear();
    Frame();
    Frame();
    EXPECT_EQ(parent.CurrentState(), nullptr);

    // Without a child the parent goes straight back to its pool.
    ParentController& lonely = MakeParent({5, 0, 0});
    lonely.TakingChildToKindergarten(nullptr, *reception);
    ASSERT_EQ(storage.returned.size(), 1u);
    EXPECT_EQ(storage.returned[0], &lonely);
    EXPECT_EQ(lonely.CurrentState(), nullptr);

    // Re-initialised: waiting again, with the new home.
    lonely.GetGameObject().SetActive(true);
    lonely.GetTransform().SetPosition({7, 0, 3});
    lonely.Init({}, storage);
    EXPECT_TRUE(lonely.IsIn<ParentWaitState>());
    EXPECT_LT(glm::distance(lonely.HomePosition(), glm::vec3(7, 0, 3)), 1e-4f);
}

}  // namespace
