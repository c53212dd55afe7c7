// Character animation: the MOVE trigger rules of walking characters and of the player, MOVE_SPEED
// damping, the room visit parameters, carry and throw. Parameter names are spelled out here as the
// animator assets spell them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/animation/ChildAnimationController.h"
#include "characters/animation/ParentAnimationController.h"
#include "characters/animation/PlayerAnimationController.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "rooms/Slide.h"
#include "rooms/Trampoline.h"
#include "support/TempDir.h"

using namespace Characters::Animations;
using LevelEnvironment::Room::IChildrenInteractableSlot;
using LevelEnvironment::Room::VisitRoomType;

namespace {

// Takes the place of the movement engine as the source of speed reports. Make hands it to a
// controller's Init, and from then on event.Raise(x) in a test is one report of speed x.
struct FakeEngine : Gameplay::Characters::Movement::IChangeSpeed {
    engine::Event<float> event;
    engine::Event<float>& ChangeMoveSpeedEvent() override { return event; }
};

// A slot that is neither a Slide nor a Trampoline. It serves the rooms where the kind of slot
// makes no difference, and the playground case where no animation matches.
struct OtherSlot : IChildrenInteractableSlot {
    glm::vec3 GetInteractionPosition(Gameplay::Characters::Children::IChild&) override { return {}; }
    void StartProcess(Gameplay::Characters::Children::IChild&) override {}
};

// Lets a test set the designer field.
template <class C>
struct Exposed : C {
    // The this-> is needed: _animator belongs to a base that depends on C, so the bare name would
    // not be found.
    void SetAnimator(engine::Animator* a) { this->_animator = a; }
};

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        engine::EngineOptions o;
        // The preferences live in the test's own temporary directory, so no test reads what
        // another has stored.
        o.prefsFile = dir / "prefs.sqlite";
        world = std::make_unique<engine::Engine>(o);
        world->StepFrame();
    }
    // Builds a character in the order the controller needs: the animator exists and is set before
    // Init subscribes to the reports. Each call repoints `animator` at the newest character, so
    // Fired and the value checks then speak of that one. Earlier characters stay in the world.
    template <class C>
    C& Make() {
        auto& go = world->CreateObject("character");
        animator = &go.AddComponent<engine::Animator>();
        auto& c = go.AddComponent<Exposed<C>>();
        c.SetAnimator(animator);
        c.Init(fake);
        return c;
    }
    int Fired(const char* trigger) const { return animator->TriggerCount(trigger); }

    // Declared before `world` and so destroyed after it, because the engine's preferences file
    // lies inside.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    FakeEngine fake;
    // Null until the first Make, so Fired must not be called before it.
    engine::Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimationTest, WalkingCharactersFireMoveWheneverAReportFindsThemStill) {
    Make<CharacterAnimationController>();
    struct Step {
        const char* call;
        float report;
        int moveFired;
        bool speedIsZero;
    };
    // The rows run in order on one character, and the counts are running totals. What matters is
    // the state before a report, not its value: the second Stop finds speed 0 and fires although
    // nothing moves, while the first finds the character moving and does not.
    const Step steps[] = {
        {"MoveTo", 1.0f, 1, false},  // first move
        {"MoveTo", 1.0f, 1, false},  // while moving: nothing
        {"Stop", 0.0f, 1, true},     // stop after moving: speed 0 at once, no trigger
        {"Stop", 0.0f, 2, true},     // stop while stopped: MOVE again
        {"MoveTo", 0.6f, 3, false},  // first move after a stop
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.call << " " << s.report << " then MOVE x" << s.moveFired);
        fake.event.Raise(s.report);
        EXPECT_EQ(Fired("MOVE"), s.moveFired);
        if (s.speedIsZero)
            EXPECT_EQ(animator->GetFloat("MOVE_SPEED"), 0.0f);
        else
            EXPECT_GT(animator->GetFloat("MOVE_SPEED"), 0.0f);
    }
}

TEST_F(AnimationTest, WalkingCharactersGlideToALoneReportFrameByFrame) {
    Make<CharacterAnimationController>();
    fake.event.Raise(1.0f);
    const float first = animator->GetFloat("MOVE_SPEED");
    EXPECT_GT(first, 0.5f);
    EXPECT_LT(first, 1.0f) << "one damping step at the report";
    world->StepFrame();
    EXPECT_GT(animator->GetFloat("MOVE_SPEED"), first) << "the next frame goes on without a report";
    for (int i = 0; i < 5; ++i) world->StepFrame();
    EXPECT_NEAR(animator->GetFloat("MOVE_SPEED"), 1.0f, 1e-3f);
    // This also has to cancel the glide toward 1, or the next frame would lift the speed off 0
    // again.
    fake.event.Raise(0.0f);
    world->StepFrame();
    EXPECT_EQ(animator->GetFloat("MOVE_SPEED"), 0.0f) << "a stop is at once and stays";

    // Starts a new glide, so that the object is destroyed with damping still to run.
    fake.event.Raise(0.6f);
    world->DestroyImmediate(animator->GetGameObject());
    world->StepFrames(3);  // the glide of a destroyed character ends quietly
}

TEST_F(AnimationTest, PlayerFiresMoveOnceWhenItStartsAndDampsTheSpeedBothWays) {
    Make<PlayerAnimationController>();
    struct Step {
        float report;
        int moveFired;
    };
    // Unlike the walking characters, the player fires only when a report goes from zero to above
    // zero. The zero at the start and the repeated zeros add nothing; 0.5 and the later 0.3 each
    // add one.
    const Step steps[] = {{0.0f, 0}, {0.5f, 1}, {0.7f, 1}, {1.0f, 1}, {0.0f, 1}, {0.0f, 1}, {0.3f, 2}};
    for (const Step& s : steps) {
        fake.event.Raise(s.report);
        EXPECT_EQ(Fired("MOVE"), s.moveFired) << s.report;
    }

    // Holding the stick: MOVE_SPEED converges on the deflection; releasing it glides toward 0.
    for (int i = 0; i < 20; ++i) fake.event.Raise(0.8f);
    // No frame was stepped in the loop, so the reports themselves carry the player's damping
    // forward.
    EXPECT_NEAR(animator->GetFloat("MOVE_SPEED"), 0.8f, 1e-3f);
    fake.event.Raise(0.0f);
    const float afterRelease = animator->GetFloat("MOVE_SPEED");
    EXPECT_GT(afterRelease, 0.0f) << "damped, not set at once";
    EXPECT_LT(afterRelease, 0.8f);
    for (int i = 0; i < 20; ++i) fake.event.Raise(0.0f);
    EXPECT_NEAR(animator->GetFloat("MOVE_SPEED"), 0.0f, 1e-3f);
}

TEST_F(AnimationTest, CarryThrowAndClear) {
    auto& player = Make<PlayerAnimationController>();
    player.Carry(true);
    EXPECT_TRUE(animator->GetBool("CARRY"));
    player.Carry(false);
    EXPECT_FALSE(animator->GetBool("CARRY"));
    player.Clear();
    // For a player still subscribed this would be a first move and fire MOVE, so a count of 0
    // proves that Clear let go.
    fake.event.Raise(1.0f);
    EXPECT_EQ(Fired("MOVE"), 0) << "no reports after Clear";
    EXPECT_FALSE(fake.event.HasSubscribers());

    auto& parent = Make<ParentAnimationController>();
    parent.ThrowMoney();
    EXPECT_EQ(Fired("THROW"), 1);
}

TEST_F(AnimationTest, RoomVisitsFireOnTheFirstReportAndSetProgressEveryReport) {
    OtherSlot other;
    LevelEnvironment::Room::Playground::Slide slide;
    LevelEnvironment::Room::Playground::Trampoline trampoline;
    struct Case {
        VisitRoomType room;
        IChildrenInteractableSlot* slot;
        const char* trigger;
        const char* progress;
    };
    // The slot decides the animation only in the playground; the other three rooms go by the room
    // type alone.
    const Case cases[] = {
        {VisitRoomType::BATHROOM, &other, "BATHE", "BATHE_PROGRESS"},
        {VisitRoomType::BEDROOM, &other, "SLEEP", "SLEEP_PROGRESS"},
        {VisitRoomType::DINING_ROOM, &other, "EAT", "EATING_PROGRESS"},
        {VisitRoomType::PLAYGROUND, &slide, "SLIDE", "SLIDE_PROGRESS"},
        {VisitRoomType::PLAYGROUND, &trampoline, "JUMP_ON_TRAMPOLINE", "TRAMPOLINE_PROGRESS"},
    };
    // A fresh child for each case starts its trigger counts at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        auto& child = Make<ChildAnimationController>();
        // The last argument says whether the visit has already begun. Two calls pass false and
        // fire the trigger, the third passes true and only writes the progress, which makes 2.
        child.PlayInteractionSlotAnimation(c.room, c.slot, 0.0f, false);
        child.PlayInteractionSlotAnimation(c.room, c.slot, 0.25f, false);  // progress still 0 before: first
        child.PlayInteractionSlotAnimation(c.room, c.slot, 0.5f, true);
        EXPECT_EQ(Fired(c.trigger), 2);
        EXPECT_EQ(animator->GetFloat(c.progress), 0.5f) << "set without damping";
    }
}

TEST_F(AnimationTest, FoodShowsOnlyStrictlyBetweenATenthAndNineTenths) {
    auto& child = Make<ChildAnimationController>();
    OtherSlot slot;
    struct Case {
        float progress;
        bool food;
    };
    // Both limits are excluded: 0.1 and 0.9 show no food, 0.1001 and 0.8999 do.
    const Case cases[] = {{0.0f, false},   {0.1f, false}, {0.1001f, true}, {0.5f, true},
                          {0.8999f, true}, {0.9f, false}, {1.0f, false}};
    // One child runs through all the cases, so 0.9 also shows that the flag is cleared again after
    // being true.
    for (const Case& c : cases) {
        child.PlayInteractionSlotAnimation(VisitRoomType::DINING_ROOM, &slot, c.progress, true);
        EXPECT_EQ(animator->GetBool("FOOD_EXIST"), c.food) << c.progress;
    }
}

TEST_F(AnimationTest, PlaygroundWithoutSlideOrTrampolineAndExitChangeNothing) {
    auto& child = Make<ChildAnimationController>();
    OtherSlot slot;
    child.PlayInteractionSlotAnimation(VisitRoomType::PLAYGROUND, &slot, 0.3f, false);
    // A null slot in the playground must be accepted and treated like one of an unknown kind.
    child.PlayInteractionSlotAnimation(VisitRoomType::PLAYGROUND, nullptr, 0.3f, false);
    child.PlayInteractionSlotAnimation(VisitRoomType::EXIT, &slot, 0.3f, false);
    EXPECT_TRUE(animator->Parameters().empty()) << "no parameter was touched";
}
