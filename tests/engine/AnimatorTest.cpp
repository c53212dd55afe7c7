// Animator parameters: damped and immediate floats, triggers, declarations from a scene file.
#include <gtest/gtest.h>

#include "ComponentFromFields.h"
#include "TestEngine.h"
#include "engine/Animator.h"
#include "engine/Log.h"

using engine::Animator;
using engine::AnimatorParameterType;

class AnimatorTest : public testutil::EngineTest {};

// The damped overload moves a value part of the way per call, using the damping time and the step
// length passed in. The two-argument overload sets it directly.
TEST_F(AnimatorTest, DampedFloatApproachesTargetWithoutOvershootAndSetAtOnceJumps) {
    Animator& a = E().CreateObject("child").AddComponent<Animator>();
    const float dt = 1.0f / 60.0f;

    a.SetFloat("MOVE_SPEED", 1.0f, 0.1f, dt);
    const float firstStep = a.GetFloat("MOVE_SPEED");
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 1.0f);
    a.SetFloat("MOVE_SPEED", 0.0f);  // at once, mid-way: the spring's speed goes with it
    EXPECT_EQ(a.GetFloat("MOVE_SPEED"), 0.0f);
    // Repeating the first step from 0 must give the same result. Speed left over from before the
    // reset would carry the value further.
    a.SetFloat("MOVE_SPEED", 1.0f, 0.1f, dt);
    EXPECT_FLOAT_EQ(a.GetFloat("MOVE_SPEED"), firstStep);

    float last = firstStep;
    // The count starts at 1 because the step above was the first; sixty steps of 1/60 s make one
    // second against a damping time of 0.1 s.
    for (int i = 1; i < 60; ++i) {
        a.SetFloat("MOVE_SPEED", 1.0f, 0.1f, dt);
        const float v = a.GetFloat("MOVE_SPEED");
        // Each step may stand still but not fall back, and none may pass the target.
        EXPECT_GE(v, last) << "step " << i;
        EXPECT_LE(v, 1.0f) << "step " << i;
        last = v;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);  // ten damping times

    a.SetFloat("MOVE_SPEED", 0.5f, 0.0f, dt);  // no damping time: at once
    EXPECT_EQ(a.GetFloat("MOVE_SPEED"), 0.5f);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOnceAndCountsEveryFiring) {
    Animator& a = E().CreateObject("parent").AddComponent<Animator>();
    a.SetTrigger("THROW");
    // Firing twice before anything consumes the trigger leaves one set flag but a count of 2, so a
    // single ConsumeTrigger clears it.
    a.SetTrigger("THROW");
    EXPECT_TRUE(a.IsTriggerSet("THROW"));
    E().StepFrames(3);  // nothing consumes it headless
    EXPECT_TRUE(a.ConsumeTrigger("THROW"));
    EXPECT_FALSE(a.ConsumeTrigger("THROW"));
    EXPECT_FALSE(a.IsTriggerSet("THROW"));
    EXPECT_EQ(a.TriggerCount("THROW"), 2);

    a.SetTrigger("MOVE");
    a.ResetTrigger("MOVE");
    EXPECT_FALSE(a.ConsumeTrigger("MOVE"));
    // ResetTrigger withdraws the pending trigger but leaves the count of firings as it was.
    EXPECT_EQ(a.TriggerCount("MOVE"), 1);
}

TEST_F(AnimatorTest, DeclaredParametersRefuseUnknownNamesAndWrongKinds) {
    engine::LogCapture log;
    // Fields are read before the component joins the object, as AddFromFields does it. Declaring
    // parameters closes the list: later calls can't add names or change a kind.
    Animator& a = testutil::AddFromFields<Animator>(E().CreateObject("player"), "Animator",
                                                    {{"controller", "Player"},
                                                     {"parameters",
                                                      {{{"name", "MOVE_SPEED"}, {"type", "float"}},
                                                       {{"name", "CARRY"}, {"type", "bool"}},
                                                       {{"name", "MOVE"}, {"type", "trigger"}}}}});
    EXPECT_EQ(a.Controller(), "Player");
    const auto params = a.Parameters();
    // The order of declaration is kept, so index 1 is CARRY. The size is asserted first because
    // the lines below index into the list.
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[1].name, "CARRY");
    EXPECT_EQ(params[1].type, AnimatorParameterType::Bool);

    a.SetBool("CARRY", true);
    a.SetFloat("CARRY", 3.0f);  // wrong kind: refused
    a.SetTrigger("JUMP");       // not declared: refused
    // The refused SetFloat leaves the bool at true, and each refusal logs one warning naming the
    // parameter.
    EXPECT_TRUE(a.GetBool("CARRY"));
    EXPECT_FALSE(a.HasParameter("JUMP"));
    EXPECT_EQ(a.Parameters().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "parameter 'CARRY' is a bool, not a float"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "parameter 'JUMP' does not exist"), 1u);

    // Without declarations, names are made on first use.
    Animator& free = E().CreateObject("slide").AddComponent<Animator>();
    free.SetTrigger("SLIDE");
    EXPECT_TRUE(free.HasParameter("SLIDE"));
}
