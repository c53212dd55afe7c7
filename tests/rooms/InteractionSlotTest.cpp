// A slot's work cycle with the shipped furniture and the default timing: seating, performing, the
// release after the completion delay, and the furniture's own effects.
#include "rooms/InteractionSlot.h"

#include <gtest/gtest.h>

#include "characters/animation/ChildAnimationController.h"
#include "engine/Animator.h"
#include "rooms/Bath.h"
#include "rooms/RoomWorld.h"
#include "rooms/Slide.h"
#include "rooms/Trampoline.h"

namespace {

using namespace rooms_test;
using Characters::Animations::ChildAnimationController;
using LevelEnvironment::Room::IChildrenInteractableSlot;
using LevelEnvironment::Room::InteractionSlot;
using LevelEnvironment::Room::Bathroom::Bath;

class InteractionSlotTest : public RoomWorld {
  protected:
    // The slot must be an InteractionSlot with the Animator on its view object itself; the result
    // is dereferenced unchecked, so a table slot cannot be passed.
    static engine::Animator& AnimatorOf(AbstractRoomInteractionSlot* slot) {
        return *dynamic_cast<InteractionSlot*>(slot)->View()->GetComponent<engine::Animator>();
    }
};

}  // namespace

// At 0.5 units a second the progress of every frame adds up without drift: a task of m units ends on
// performing frame 120 m, however many frames that is.
TEST_F(InteractionSlotTest, ATaskOfMUnitsEndsOnItsFrameOfPerforming) {
    for (const float units : {1.0f, 2.0f, 3.0f, 7.0f, 10.0f, 0.1f}) {
        SCOPED_TRACE(units);
        InteractionRoom& room = MakeRoom("BathroomRoom", Defaults());
        ProgressChild& child = MakeChild(ChildStatus::IN_QUEUE, units);
        room.AddChild(child);
        ASSERT_TRUE(StepUntil([&] { return child.visitedSlot != nullptr; }));
        child.visitedSlot->StartProcess(child);  // it has arrived
        ASSERT_TRUE(StepUntil([&] { return child.completedAt >= 0; }, 30.0));
        const engine::Ticks performing =
            static_cast<engine::Ticks>(child.performTimes.size());  // one report a performing frame
        EXPECT_EQ(performing, engine::Time::TicksFor(units / 0.5f));
        EXPECT_EQ(child.performed, units) << "exactly the task, not a hair under or over";
    }
}

TEST_F(InteractionSlotTest,
       ABathSeatsInPointTwoPerformsTenSecondsReleasesOneSecondLaterAndTakesTheNextChild) {
    InteractionRoom& room = MakeRoom("BathroomRoom", Defaults());  // only slot 0 works
    auto* bath = dynamic_cast<Bath*>(room.InteractionSlots()[0]);
    ASSERT_NE(bath, nullptr);
    EXPECT_FALSE(bath->IsFoamShown());
    ProgressChild& first = MakeChild();
    ProgressChild& next = MakeChild();
    room.AddChild(first);
    room.AddChild(next);
    Frames(1);
    ASSERT_EQ(first.visitedSlot, static_cast<IChildrenInteractableSlot*>(bath));
    EXPECT_EQ(next.visitedSlot, nullptr) << "one child per slot";
    EXPECT_EQ(first.visitedSlot->GetInteractionPosition(first), bath->Origin().Position());

    // The child arrives: 0.1 s onto the origin, 0.1 s turning, then performing at 0.5 units per second.
    const double arrived = Now();
    first.visitedSlot->StartProcess(first);
    double foamFrom = -1, foamUntil = -1, released = -1;
    int releasedFrame = -1, nextTakenFrame = -1;
    for (int frame = 0; frame < 60 * 13 && nextTakenFrame < 0; ++frame) {
        Frames(1);
        if (bath->IsFoamShown()) {
            if (foamFrom < 0) foamFrom = Now();
            foamUntil = Now();
        }
        if (released < 0 && !first.destinations.empty()) {
            released = Now();
            releasedFrame = frame;
        }
        if (next.visitedSlot) nextTakenFrame = frame;
    }
    ASSERT_FALSE(first.performTimes.empty());
    // In frames (game seconds here are whole ticks / 60, so TicksFor gives back their exact count).
    const auto frames = [](double seconds) { return engine::Time::TicksFor(seconds); };
    // The two 0.1 s tweens end in the tween phase of frame 12; the slot performs from the next frame's hooks.
    EXPECT_EQ(frames(first.performTimes.front() - arrived), 12 + 1) << "0.1 s onto the origin, 0.1 s turning";
    EXPECT_EQ(foamFrom, first.performTimes.front()) << "foam from the first performing frame";
    ASSERT_GE(first.completedAt, 0.0);
    EXPECT_EQ(frames(first.completedAt - first.performTimes.front()), 600 - 1)
        << "5 units at 0.5 a second: the 600th performing frame completes it";
    EXPECT_EQ(first.performTimes.back(), first.completedAt) << "no progress after completion";
    EXPECT_EQ(frames(released - foamUntil), 1) << "the foam stays through the delay, goes at the release";
    EXPECT_EQ(frames(released - first.completedAt), 60) << "released 1 s after completion, on its frame";
    EXPECT_EQ(first.destinations.back(), room.ExitPoint()->Position()) << "the first place at the exit";
    EXPECT_EQ(room.ExitRoomCount(), 1);
    EXPECT_EQ(nextTakenFrame, releasedFrame + 1) << "the freed slot takes the next child on the next frame";
}

TEST_F(InteractionSlotTest, SlidesAndTrampolinesPlayOncePerChildAndIdleAtReleaseAndClose) {
    // Default playground: slot 0 a working slide, slot 1 a trampoline for sale, slot 2 a closed slide.
    InteractionRoom& room = MakeRoom("PlaygroundRoom", Defaults());
    const auto& slots = room.InteractionSlots();
    using LevelEnvironment::Room::Playground::Slide;
    using LevelEnvironment::Room::Playground::Trampoline;
    // Setting up a closed slot sends the idle trigger once, while a working slot gets none, so
    // slot 0 starts its count below from zero.
    EXPECT_EQ(AnimatorOf(slots[2]).TriggerCount("INTERACTION_SLOT_IDLE"), 1) << "closed at start-up";
    EXPECT_EQ(AnimatorOf(slots[0]).TriggerCount("INTERACTION_SLOT_IDLE"), 0);

    struct Case {
        size_t slot;
        const char* play;
    } cases[] = {{0, Slide::PLAY_TRIGGER}, {1, Trampoline::PLAY_TRIGGER}};
    // The purchase puts the trampoline to work and only offers slot 2 for sale, which leaves slots
    // 0 and 1 as the ones that can take children.
    Buy(room, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        engine::Animator& animator = AnimatorOf(slots[c.slot]);
        // Trigger counts add up over the animator's life, so a count equal to the child's number
        // means exactly one play and one idle for each. For the trampoline it also shows that
        // being sold sent no idle trigger.
        for (int child = 1; child <= 2; ++child) {
            ProgressChild& kid = MakeChild(ChildStatus::IN_QUEUE, 1.0f);
            RunThrough(room, kid);
            EXPECT_EQ(kid.visitedSlot, dynamic_cast<IChildrenInteractableSlot*>(slots[c.slot]));
            EXPECT_EQ(animator.TriggerCount(c.play), child);
            EXPECT_EQ(animator.TriggerCount("INTERACTION_SLOT_IDLE"), child);
        }
        // Keep this slot busy so the next case's child goes to the next slot.
        room.InteractionSlots()[c.slot]->AddChildToPerform(&MakeChild());
    }

    // The child's animation controller recognises the furniture by its class.
    auto asSlot = [&](size_t i) { return dynamic_cast<IChildrenInteractableSlot*>(slots[i]); };
    EXPECT_TRUE(ChildAnimationController::IsSlide(asSlot(0)));
    EXPECT_FALSE(ChildAnimationController::IsTrampoline(asSlot(0)));
    EXPECT_TRUE(ChildAnimationController::IsTrampoline(asSlot(1)));
    EXPECT_FALSE(ChildAnimationController::IsSlide(asSlot(1)));
}

// The bed is destroyed between the child's completion and its release, when the slot still has a
// delayed step pending.
TEST_F(InteractionSlotTest, ASlotDestroyedDuringItsReleaseDelayCancelsTheRelease) {
    InteractionRoom& room = MakeRoom("BedroomRoom", Defaults());
    AbstractRoomInteractionSlot* bed = room.InteractionSlots()[0];
    ProgressChild& child = MakeChild(ChildStatus::IN_QUEUE, 1.0f);
    room.AddChild(child);
    ASSERT_TRUE(StepUntil([&] { return child.visitedSlot != nullptr; }));
    child.visitedSlot->StartProcess(child);
    // Stops on the frame of completion, so the one-second delay has only just begun when the bed
    // goes.
    ASSERT_TRUE(StepUntil([&] { return child.completedAt >= 0; }));

    E().Destroy(bed->GetGameObject());
    // Twice the delay, long enough for a release that was still pending to show itself.
    Seconds(2.0);
    EXPECT_TRUE(child.destinations.empty()) << "the cancelled release sends nobody to the exit";
    EXPECT_EQ(room.ExitRoomCount(), 0);
    // The slot must also have left the child's event, or a later completion would call into a
    // destroyed slot.
    EXPECT_EQ(child.taskCompleted.SubscriberCount(), 0u);
}
