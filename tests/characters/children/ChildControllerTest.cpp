// The child's machine as others drive it: every trigger in every state (the ignored ones included), the
// order of its notices, the bubble timer, the walking and queueing rules, and a child that comes back
// out of its pool.
#include "characters/children/ChildController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <string>
#include <vector>

#include "characters/children/ChildWorld.h"
#include "characters/children/ChildrenStats.h"
#include "characters/children/fsm/ChildCompletedVisitState.h"
#include "characters/children/fsm/ChildFollowLeaderState.h"
#include "characters/children/fsm/ChildJoinToQueueState.h"
#include "characters/children/fsm/ChildMoveToPositionState.h"
#include "characters/children/fsm/ChildOnHandState.h"
#include "characters/children/fsm/ChildVisitRoomState.h"
#include "characters/children/fsm/ChildWaitState.h"
#include "engine/Animator.h"
#include "engine/Time.h"

namespace children_test {
namespace {

using namespace Gameplay::Characters::FSM::Children;

// The state's name, for messages and tables.
std::string StateOf(const ChildController& c) {
    // There is no state before a successful Init or after a return to storage. A state missing
    // from the list below yields "?", which the table test refuses, so a new state has to be added
    // here.
    if (!c.CurrentState()) return "none";
    if (c.IsInState<ChildWaitState>()) return "Wait";
    if (c.IsInState<ChildFollowLeaderState>()) return "Follow";
    if (c.IsInState<ChildMoveToPositionState>()) return "Move";
    if (c.IsInState<ChildJoinToQueueState>()) return "Queue";
    if (c.IsInState<ChildVisitRoomState>()) return "Visit";
    if (c.IsInState<ChildCompletedVisitState>()) return "Completed";
    if (c.IsInState<ChildOnHandState>()) return "OnHand";
    return "?";
}

// Gives each test its own leader and slot, and a way to bring a child into a named state through
// the public calls alone.
class ChildControllerTest : public ChildWorld {
  protected:
    // Brings a fresh child at the origin into `state` the way the game does.
    ChildController& ChildIn(const std::string& state) {
        // A new child already waits, so "Wait" needs no step of its own. The steps below build on
        // each other: "Completed" passes through the queue, the end of its walk and the visit.
        ChildController& c = Child();
        if (state == "Follow") c.FollowLeader(*leader);
        if (state == "Move") c.SetDestination(FAR);
        if (state == "OnHand") c.TakingInHands();
        if (state == "Queue" || state == "QueueInPlace" || state == "Visit" || state == "Completed") {
            // A waiting child ignores JoinToQueue, so it has to be taken in hand first.
            c.TakingInHands();
            c.JoinToQueue({0, 0, 1}, {0, 0, 1});
        }
        // The queue sequence is over within 1.7 s. Until then VisitRoom would be ignored and the
        // child would stay in the queue.
        if (state == "QueueInPlace" || state == "Visit" || state == "Completed") Seconds(1.7);
        if (state == "Visit" || state == "Completed") c.VisitRoom(*slot);
        // An amount of 100 fills the task in one call, whatever progress it had.
        if (state == "Completed") c.TaskPerform(VisitRoomType::BATHROOM, *slot, 100.0f);
        return c;
    }

    // Well outside the arrival radius of 1 around the origin, so a child sent here is still
    // walking when the test looks at it.
    static constexpr glm::vec3 FAR{10, 0, 10};
    // Leader and slot stand in opposite corners, out of reach of a child at the origin: a follower
    // has to walk, and a visit does not start its process at once.
    StubLeader* leader = &Leader({-8, 0, -8});
    StubSlot* slot = &Slot({8, 0, -8});
};

TEST_F(ChildControllerTest, EveryTriggerInEveryState) {
    struct Trigger {
        const char* name;
        std::function<void(ChildController&)> fire;
    };
    const Trigger triggers[] = {
        {"SetDestination",
         [this](ChildController& c) {
             c.SetDestination({5, 0, 5});
         }},
        {"FollowLeader", [this](ChildController& c) { c.FollowLeader(*leader); }},
        {"JoinToQueue",
         [this](ChildController& c) {
             c.JoinToQueue({0, 0, 2}, {1, 0, 0});
         }},
        {"VisitRoom", [this](ChildController& c) { c.VisitRoom(*slot); }},
        {"TakingInHands", [this](ChildController& c) { c.TakingInHands(); }},
        {"TaskPerform",
         [this](ChildController& c) { c.TaskPerform(VisitRoomType::BATHROOM, *slot, 100.0f); }},
    };
    // Rows: from-state; columns in the order of `triggers`; "=" is "ignored, the state stays".
    struct Row {
        const char* from;
        // One entry for each trigger, in the same order. A new trigger needs a new column in every
        // row.
        const char* to[6];
    };
    // "Queue" and "QueueInPlace" are the same state before and after the queue sequence has ended;
    // only the second lets VisitRoom through. Walking children ignore all six triggers, since only
    // arrival ends a walk.
    const Row table[] = {
        {"Wait", {"Move", "Follow", "=", "=", "OnHand", "="}},
        {"Follow", {"Move", "=", "Queue", "=", "=", "="}},
        {"Move", {"=", "=", "=", "=", "=", "="}},
        {"Queue", {"=", "=", "=", "=", "=", "="}},
        {"QueueInPlace", {"=", "=", "=", "Visit", "=", "="}},
        {"Visit", {"=", "=", "=", "=", "=", "Completed"}},
        {"Completed", {"Move", "=", "=", "=", "=", "="}},
        {"OnHand", {"Move", "=", "Queue", "=", "=", "="}},
    };
    for (const Row& row : table) {
        for (size_t i = 0; i < std::size(triggers); ++i) {
            SCOPED_TRACE(std::string(row.from) + " + " + triggers[i].name);
            // Every cell gets a fresh child, so no trigger sees what an earlier one left behind.
            ChildController& c = ChildIn(row.from);
            // Read from the child rather than taken from the row, because "QueueInPlace" reports
            // itself as "Queue".
            const std::string before = StateOf(c);
            ASSERT_NE(before, "?");
            triggers[i].fire(c);
            const std::string expected = std::string(row.to[i]) == "=" ? before : row.to[i];
            EXPECT_EQ(StateOf(c), expected);
            // Clears the child away before the next one is made at the same spot.
            E().Destroy(c.GetGameObject());
            E().StepFrame();
        }
    }
}

TEST_F(ChildControllerTest, IgnoredTriggersStillStoreTheirData) {
    // On hand, neither FollowLeader nor VisitRoom changes the state, which makes it a good place
    // to see that both still store their argument.
    ChildController& c = ChildIn("OnHand");
    c.FollowLeader(*leader);
    c.VisitRoom(*slot);
    EXPECT_EQ(StateOf(c), "OnHand");
    EXPECT_EQ(c.CurrentLeader(), leader);
    EXPECT_EQ(c.CurrentSlot(), slot);

    // While walking, a new destination replaces the point the arrival test reads.
    c.SetDestination(FAR);
    ASSERT_EQ(StateOf(c), "Move");
    // The child has not left the origin, and 0.5 squared is 0.25, inside the reach of 1. The state
    // still reads Move on the next line because the stored point is only tested when a frame runs.
    c.SetDestination({0.5f, 0, 0});
    EXPECT_EQ(StateOf(c), "Move");
    EXPECT_EQ(c.DestinationPoint(), glm::vec3(0.5f, 0, 0));
    E().StepFrame();
    EXPECT_EQ(StateOf(c), "Wait") << "it stands within reach of the stored point";
    EXPECT_EQ(c.Status(), ChildStatus::WAIT);
}

TEST_F(ChildControllerTest, TookChildComesBeforeFollowAndAfterTakeInHand) {
    // Both ways out of the wait raise TookChild exactly once; only its place among the other
    // notices differs. Listeners that depend on that order would break if it changed.
    for (const bool byParent : {true, false}) {
        ChildController& c = Child();
        std::vector<std::string> order;
        c.TookChildEvent().Subscribe(this, [&](IChild& child) {
            EXPECT_EQ(&child, static_cast<IChild*>(&c));
            order.push_back("TookChild");
        });
        c.FollowLeaderEvent().Subscribe(this, [&] { order.push_back("FollowLeader"); });
        c.TakeInHandEvent().Subscribe(this, [&] { order.push_back("TakeInHand"); });
        if (byParent) {
            c.FollowLeader(*leader);
            EXPECT_EQ(order, (std::vector<std::string>{"TookChild", "FollowLeader"}));
        } else {
            c.TakingInHands();
            EXPECT_EQ(order, (std::vector<std::string>{"TakeInHand", "TookChild"}));
        }
    }
}

TEST_F(ChildControllerTest, BubbleDelayIsWholeSecondsAndNamesTheRoomWhenItEnds) {
    struct Case {
        float waitTime;
        std::vector<ChildValueTask> tasks;
        double hiddenUntil;  // seconds after entering the wait state, or -1: shown at once
        const char* shown;
    };
    // The fraction is cut off, not rounded: 0.9 becomes 0 and shows the bubble at once, and 2.7
    // becomes 2, so it is hidden at 1.95 s and shown by 2.05 s. The last row has EXIT as its only
    // task, and that room is named "Home".
    const Case cases[] = {
        {0.0f, DefaultTasks(), -1.0, "Bath"},
        {0.9f, DefaultTasks(), -1.0, "Bath"},
        {2.7f, DefaultTasks(), 1.95, "Bath"},
        {3.0f, Tasks({{VisitRoomType::EXIT, 1}}), 2.95, "Home"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.waitTime);
        ChildController& c = Child({0, 0, 0}, k.waitTime, k.tasks);
        if (k.hiddenUntil < 0) {
            EXPECT_EQ(Bubble(c), k.shown) << "shown at once, inside Init";
        } else {
            Seconds(k.hiddenUntil);
            EXPECT_EQ(Bubble(c), "");
            // Steps across the whole second: 0.05 s before it to 0.05 s after it.
            Seconds(0.1);
            EXPECT_EQ(Bubble(c), k.shown);
        }
        c.TakingInHands();
        EXPECT_EQ(Bubble(c), "") << "leaving the wait hides the bubble";
        E().Destroy(c.GetGameObject());
        E().StepFrame();
    }
}

TEST_F(ChildControllerTest, LeavingTheWaitStopsTheTimerAndAReturnStartsAFullDelay) {
    ChildController& c = Child({0, 0, 0}, 2.0f);
    // Leaves the first timer 0.5 s short of its end. Had it kept running, it would show the bubble
    // during the 1.0 s stepped below.
    Seconds(1.5);
    c.TakingInHands();
    // A distance of 0.2 is inside the arrival radius, so this one call passes through the walk and
    // back into the wait without a frame.
    c.SetDestination({0.2f, 0, 0});  // put down within reach: waits again at once
    ASSERT_EQ(StateOf(c), "Wait");
    Seconds(1.0);
    EXPECT_EQ(Bubble(c), "") << "the first timer was stopped; the second has run 1 s of 2";
    // Now 2.1 s into the second wait, just past its full delay of 2 s.
    Seconds(1.1);
    EXPECT_EQ(Bubble(c), "Bath");
}

TEST_F(ChildControllerTest, FollowerStopsNearTheLeaderAndCatchesUpFasterFarBehind) {
    ChildController& c = Child();
    // The limit of 2.0 is compared with the squared distance: 1.0 + 0.81 is 1.81, so the child
    // need not move.
    StubLeader& near = Leader({1.0f, 0, 0.9f});  // squared ground distance 1.81
    c.FollowLeader(near);
    EXPECT_FALSE(Agent(c).Enabled()) << "within 2.0 it stands still";

    // The multiplier grows toward 1 with the distance: 0.75 at a squared distance of 4, about 0.89
    // at 9. A child far behind therefore walks at nearly full speed and slows as it closes in.
    near.GetTransform().SetPosition({3.0f, 0, 0});  // squared distance 9: multiplier 1 - 1/9
    E().StepFrame();
    EXPECT_TRUE(Agent(c).Enabled());
    const float speed = CHILD_SPEED;
    // Measured after the frame, because the child may have moved in it; the tolerance below covers
    // that small difference.
    const glm::vec3 offset = near.GetTransform().Position() - Pos(c);
    const float sqr = glm::dot(offset, offset);
    EXPECT_NEAR(Agent(c).speed, speed * (1.0f - 1.0f / sqr), 0.02f) << "the frame's lerp reaches the target";
    EXPECT_TRUE(Agent(c).HasDestination());

    c.SetDestination(FAR);
    EXPECT_EQ(StateOf(c), "Move");
    EXPECT_FLOAT_EQ(Agent(c).speed, speed) << "leaving the follow restores the multiplier";
    // The leader counts how often it is asked. An unchanged count after half a second of frames
    // shows that the follow loop ended with the state.
    const int asked = near.asked;
    Seconds(0.5);
    EXPECT_EQ(near.asked, asked) << "the stopped loop asks the leader no more";
}

TEST_F(ChildControllerTest, ArrivalIsStrictlyInsideOneSquaredGroundUnit) {
    struct Case {
        glm::vec3 destination;
        const char* state;
    };
    // Squared ground distances: 0.999 gives about 0.998 and arrives, 1.0 gives exactly 1 and does
    // not, and 0.6 with 0.79 gives about 0.984 and arrives despite the 5 units of height.
    const Case cases[] = {
        {{0.999f, 0, 0}, "Wait"},
        {{1.0f, 0, 0}, "Move"},
        {{0.6f, 5.0f, 0.79f}, "Wait"},  // height does not count
    };
    for (const Case& k : cases) {
        ChildController& c = ChildIn("OnHand");
        // No frame is stepped before the check, so the arrival test must already run as the walk
        // begins.
        c.SetDestination(k.destination);
        EXPECT_EQ(StateOf(c), k.state) << k.destination.x << " " << k.destination.y << " " << k.destination.z;
        E().Destroy(c.GetGameObject());
        E().StepFrame();
    }
}

TEST_F(ChildControllerTest, QueueTweensAndTheFirstSequenceSetsInQueue) {
    ChildController& c = ChildIn("OnHand");
    // Starts the first sequence. The second JoinToQueue below leaves the state as it is but starts
    // another sequence toward the new place.
    c.JoinToQueue({0, 0, 3}, {1, 0, 0});
    EXPECT_FALSE(Agent(c).Enabled()) << "the tweens alone move a queueing child";
    Seconds(0.4);
    c.JoinToQueue({2, 0, 3}, {1, 0, 0});  // the queue moved up during the first walk
    c.VisitRoom(*slot);                   // too early: nobody listens yet
    EXPECT_EQ(StateOf(c), "Queue");
    Seconds(1.25);  // 1.65 s after the first: its sequence has ended, the second has not
    // The end of the first sequence is enough to set the status, even though the child is still on
    // its way to the second place.
    EXPECT_EQ(c.Status(), ChildStatus::IN_QUEUE);
    EXPECT_EQ(StateOf(c), "Queue") << "the early VisitRoom was dropped";
    // Now 1.75 s after the second call, so that sequence has ended too.
    Seconds(0.5);
    EXPECT_LT(glm::distance(Pos(c), glm::vec3(2, 0, 3)), 1e-3f) << "the second sequence ends at its place";
    // The second argument of JoinToQueue is the direction to face. The dot product of two unit
    // vectors is 1 when they point the same way.
    EXPECT_NEAR(glm::dot(c.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
    c.VisitRoom(*slot);
    EXPECT_EQ(StateOf(c), "Visit");
}

TEST_F(ChildControllerTest, VisitReachesTheSlotInclusivelyOverThreeAxes) {
    struct Case {
        glm::vec3 slotAt;
        bool startsAtOnce;
    };
    // Unlike the arrival of a walk, a distance of exactly 1 counts as reached here: 0.36 + 0.64 is
    // 1 and starts at once.
    const Case cases[] = {
        {{0, 0, 1.0f}, true},
        {{0, 1.0f, 0}, true},
        {{0.6f, 0, 0.8f}, true},
        {{0, 0.8f, 0.8f}, false},  // 1.28 squared: height counts here
    };
    for (const Case& k : cases) {
        ChildController& c = ChildIn("QueueInPlace");
        // Placed relative to where the child really stands, since the queue has moved it away from
        // the origin.
        StubSlot& s = Slot(Pos(c) + k.slotAt);
        c.VisitRoom(s);
        EXPECT_EQ(s.started.size(), k.startsAtOnce ? 1u : 0u) << k.slotAt.y << " " << k.slotAt.z;
        // The agent is needed only while there is still a way to go; a child that starts at once
        // keeps it off.
        EXPECT_EQ(Agent(c).Enabled(), !k.startsAtOnce);
        E().Destroy(c.GetGameObject());
        E().StepFrame();
    }
}

TEST_F(ChildControllerTest, PerformsDriveTheTaskAndTheRoomAnimation) {
    ChildController& c = ChildIn("QueueInPlace");
    // With the slot at the child's own position the visit starts inside VisitRoom, without any
    // walking.
    StubSlot& s = Slot(Pos(c));
    c.VisitRoom(s);
    ASSERT_EQ(s.started.size(), 1u);
    engine::Animator& animator = *c.GetComponent<engine::Animator>();
    std::vector<VisitRoomType> completed;
    c.TaskCompletedEvent().Subscribe(this, [&](VisitRoomType t) { completed.push_back(t); });

    // The bathroom task takes 5, so an amount of 2 gives a progress of 0.4.
    c.TaskPerform(VisitRoomType::BATHROOM, s, 2.0f);
    EXPECT_EQ(animator.TriggerCount("BATHE"), 1) << "the first perform starts the room's animation";
    EXPECT_FLOAT_EQ(animator.GetFloat("BATHE_PROGRESS"), 0.4f);
    c.TaskPerform(VisitRoomType::BATHROOM, s, 2.0f);
    EXPECT_EQ(animator.TriggerCount("BATHE"), 1);

    // A walk ordered during the visit does not end it.
    c.SetDestination({4, 0, 4});
    // The order reaches the navigation, but the state must stay, or the performs below would no
    // longer count toward the visit.
    EXPECT_EQ(StateOf(c), "Visit");
    EXPECT_TRUE(Agent(c).HasDestination());

    c.TaskPerform(VisitRoomType::BATHROOM, s, 2.0f);  // overshoots: 6 of 5
    EXPECT_EQ(StateOf(c), "Completed");
    EXPECT_EQ(completed, std::vector<VisitRoomType>{VisitRoomType::BATHROOM});
    // Completing a task moves the child on to the next one in its list.
    EXPECT_EQ(c.CurrentNeedVisitRoom(), VisitRoomType::PLAYGROUND);
    // The surplus is cut off: 6 of 5 shows as 1.0, not 1.2.
    EXPECT_FLOAT_EQ(animator.GetFloat("BATHE_PROGRESS"), 1.0f);
    c.TaskPerform(VisitRoomType::BATHROOM, s, 2.0f);
    EXPECT_EQ(completed.size(), 1u) << "a full task takes no more";

    // The next visit starts its animation afresh.
    c.SetDestination(Pos(c));
    // Possible because the destination above is the child's own position: the walk ended at once
    // and the child waits, the state in which it can be taken in hand.
    c.TakingInHands();
    c.JoinToQueue(Pos(c), {0, 0, 1});
    Seconds(1.7);
    c.VisitRoom(s);
    c.TaskPerform(VisitRoomType::BATHROOM, s, 1.0f);  // full already: only the animation hears it
    EXPECT_EQ(animator.TriggerCount("BATHE"), 2) << "started again with the flag false";
}

TEST_F(ChildControllerTest, AChildFromThePoolStartsAfreshButKeepsItsLastData) {
    PoolStorage factory(Template("ChildBoy"));
    // The first hand-out fixes the tasks and the wait time of 5 s, which the checks after the
    // second one rely on.
    ChildController* c = factory.Get(Settings(5.0f), DefaultTasks());
    ASSERT_NE(c, nullptr);
    // One trip as far as a finished bath, then home.
    c->FollowLeader(*leader);
    c->JoinToQueue({0, 0, 1}, {0, 0, 1});
    Seconds(1.7);
    c->VisitRoom(*slot);
    c->TaskPerform(VisitRoomType::BATHROOM, *slot, 100.0f);
    ASSERT_EQ(StateOf(*c), "Completed");
    // Leaves the loop the way a child going home does, so that the reset of the completed flag can
    // be checked later.
    c->ChildOnExit();
    c->ReturnToStorage();
    EXPECT_EQ(c->CurrentState(), nullptr);
    EXPECT_FALSE(c->GetGameObject().ActiveSelf()) << "the pool took it back";
    EXPECT_EQ(factory.pool.FreeCount(), 1u);

    // Both arguments differ from the first time on purpose. If they were read, the wait time of 0
    // would show a bubble at once and the current need would be EXIT.
    ChildController* again = factory.Get(Settings(0.0f), Tasks({{VisitRoomType::EXIT, 1}}));
    ASSERT_EQ(again, c) << "the same object, handed out again";
    EXPECT_EQ(StateOf(*c), "Wait");
    EXPECT_EQ(c->Status(), ChildStatus::WAIT);
    EXPECT_FALSE(c->IsChildCompletedLoop());
    EXPECT_EQ(c->Stats()->TaskIndex(), 0);
    // The finished bath must be back at zero as well, or the reused child would start with a full
    // task.
    for (const auto& task : c->Stats()->Tasks()) EXPECT_EQ(task.CurrentProgress, 0.0f);
    EXPECT_EQ(c->CurrentNeedVisitRoom(), VisitRoomType::BATHROOM) << "a later task list is not read";
    EXPECT_EQ(Bubble(*c), "") << "nor a later emotion wait time";
    EXPECT_EQ(c->CurrentLeader(), leader) << "the last trip's data stays until replaced";
    EXPECT_EQ(c->CurrentSlot(), slot);
    // This is its place in the queue: JoinToQueue stores its position in the same field as
    // SetDestination.
    EXPECT_EQ(c->DestinationPoint(), glm::vec3(0, 0, 1));
    // It walks again on the navigation.
    c->SetDestination({4, 0, 4});
    Seconds(3.0);
    EXPECT_EQ(StateOf(*c), "Wait");
    EXPECT_LT(glm::distance(Pos(*c), glm::vec3(4, 0, 4)), 1.0f);
}

TEST_F(ChildControllerTest, APooledChildIsNotMovedOrSwitchedByWhatItLeftRunning) {
    // Returned while its queue sequence runs, and while it stands in the queue listening for a slot.
    for (const double queued : {0.5, 1.7}) {
        ChildController& c = ChildIn("OnHand");
        c.JoinToQueue({0, 0, 4}, {0, 0, 1});
        Seconds(queued);
        c.ReturnToStorage();
        // Does by hand what a pool does when it gives the object out again: activate, place, Init.
        c.GetGameObject().SetActive(true);
        c.GetTransform().SetPosition({-3, 0, 0});
        c.Init(Settings(5.0f), storage, DefaultTasks());
        // A listener left over from the queue would take this call and switch the child to Visit.
        c.VisitRoom(*slot);
        // Longer than a whole queue sequence, so a tween left running would have drawn the child
        // toward (0, 0, 4) by now.
        Seconds(2.0);
        EXPECT_EQ(StateOf(c), "Wait") << queued;
        EXPECT_LT(glm::distance(Pos(c), glm::vec3(-3, 0, 0)), 0.05f) << queued;
        E().Destroy(c.GetGameObject());
        E().StepFrame();
    }
}

TEST_F(ChildControllerTest, ALeaderWhoseObjectIsGoneIsFollowedNoMore) {
    ChildController& c = Child();
    // At a squared distance of 25 the child is walking after its leader when the object goes away.
    StubLeader& gone = Leader({5, 0, 0});
    c.FollowLeader(gone);
    E().StepFrame();
    E().Destroy(gone.GetGameObject());
    Seconds(0.5);
    // The child must drop the reference itself, because nobody calls it when its leader is
    // destroyed.
    EXPECT_EQ(c.CurrentLeader(), nullptr);
    EXPECT_EQ(StateOf(c), "Follow") << "it stays with the leader's last orders until someone else calls";
}

TEST_F(ChildControllerTest, ATemplateWithoutAMovementEngineIsReportedAndStaysIdle) {
    engine::GameObject& o = Make("Broken");
    auto& c = o.AddComponent<ChildController>();
    // Init finds no movement engine on the object, so it starts no machine and leaves the child
    // uninitialized.
    c.Init(Settings(1.0f), storage, DefaultTasks());
    EXPECT_FALSE(c.IsInitialized());
    EXPECT_EQ(c.CurrentState(), nullptr);
    c.SetDestination({1, 0, 1});  // operations still only store their data
    // Even without a state the child has to reach its storage, so that a broken one can still be
    // given back.
    c.ReturnToStorage();
    EXPECT_EQ(storage.returned.size(), 1u);
}

}  // namespace
}  // namespace children_test
