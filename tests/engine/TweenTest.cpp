/*
 * Drives tweens frame by frame through a real engine and checks positions, callbacks and state
 * flags after a known number of steps. The fixture builds an engine with its own preferences file,
 * the test body makes tweens against it, and StepFrame moves time on by 1/60 s, so durations are
 * checked as frame counts. A tween made between frames first advances in the next step, so 0.3 s
 * ends on the 18th step. One made in a frame hook starts counting a frame later. The ease curves
 * are also checked directly, without an engine.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MathUtil.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace glm {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// vec3. Without it a failed comparison would print the vector as raw bytes.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace {

using engine::Ease;
using engine::Tween;
using engine::TweenSequence;
namespace tween = engine::tween;

constexpr float FRAME = 1.0f / 60.0f;  // the engine's default frame step

// The running test's name keeps the preferences files of this fixture's tests apart.
// current_test_info() is null while no test runs, so call this only from a test or while its
// fixture is being built.
engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.prefsFile = std::filesystem::temp_directory_path() /
                  ("tween_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    return o;
}

class TweenTest : public ::testing::Test {
  protected:
    ~TweenTest() override { std::filesystem::remove(prefsFile); }
    // Members are initialised in declaration order: prefsFile and the engine both read options, so
    // options must stay first.
    engine::EngineOptions options = Options();
    std::filesystem::path prefsFile = options.prefsFile;
    engine::Engine e{options};
};

// Runs `action` once, in the frame-hook phase of the first frame (as gameplay code starts its tweens).
struct OnFirstFrame : engine::Component {
    std::function<void()> action;
    void OnFrame() override {
        // The member is emptied before the call, so the closure runs from a temporary and later
        // frames find nothing to run.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST_F(TweenTest, JumpLandsExactlyOnItsTargetWhenItsDurationIsUpAndNotBefore) {
    auto& coin = e.CreateObject("coin");
    engine::Transform& t = coin.GetTransform();
    t.SetPosition({1.0f, 0.0f, 0.0f});
    const glm::vec3 target{4.0f, 1.0f, -2.0f};
    int calls = 0;
    Tween jump;
    coin.AddComponent<OnFirstFrame>().action = [&] {
        jump = tween::Jump(t, target, 3.0f, 1, 0.3f).SetEase(Ease::InOutSine).OnComplete([&] { ++calls; });
    };

    // Made in frame 1, at game time 1/60: 0.3 s is 18 frames more. Halfway the eased progress is 0.5,
    // the top of the arc, 3 above the straight path.
    e.StepFrames(1 + 9);
    // The path climbs from y 0 to y 1, so halfway it is at 0.5 and the arc brings the coin to 3.5.
    EXPECT_NEAR(t.Position().y, 0.5f + 3.0f, 1e-3f);
    // 18 steps have now run, 17 of them since the tween was made: one frame short of the end.
    e.StepFrames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(jump.IsActive());
    EXPECT_NE(t.Position(), target);
    e.StepFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.Position(), target);  // exactly
    EXPECT_TRUE(jump.IsComplete());
    EXPECT_FALSE(jump.IsActive());
    // Further frames must not raise the completion callback again.
    e.StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, LocalJumpTouchesDownBetweenJumpsAndLandsOnItsLocalTarget) {
    engine::Transform& parent = e.CreateObject("hand").GetTransform();
    // The moved and turned parent makes local and world coordinates differ, so a jump that mixed
    // them up would miss its target.
    parent.SetPosition({10.0f, 5.0f, 0.0f});
    parent.SetRotation(engine::math::FromEuler({0.0f, 90.0f, 0.0f}));
    engine::Transform& t = e.CreateObject("item", &parent).GetTransform();
    const glm::vec3 target{0.0f, 2.0f, 1.0f};
    tween::LocalJump(t, target, 1.5f, 2, 0.3f).SetEase(Ease::Linear);

    e.StepFrames(9);  // the end of the first of two jumps: back on the straight path
    // Local y goes from 0 to 2, so halfway the straight path is at 1, with nothing left of the 1.5
    // arc.
    EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-4f);
    e.StepFrames(9);
    EXPECT_EQ(t.LocalPosition(), target);
}

TEST_F(TweenTest, StraightEulerRotationGoesBeyond360WhereAShortestPathStaysPut) {
    engine::Transform& spun = e.CreateObject("spun").GetTransform();
    engine::Transform& shortest = e.CreateObject("shortest").GetTransform();
    int calls = 0;
    tween::LocalRotateEuler(spun, {0.0f, 720.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++calls;
    });
    // As a quaternion, two full turns are the same orientation as none, so this object has nowhere
    // to go and keeps facing +z.
    tween::Rotate(shortest, engine::math::FromEuler({0.0f, 720.0f, 0.0f}), 1.0f).SetEase(Ease::Linear);

    for (int frame = 1; frame <= 60; ++frame) {
        e.StepFrame();
        // The yaw grows by 12 degrees a frame: at frame 15 it is 180 degrees and forward is (0, 0,
        // -1), which a tween going the shortest way would not reach.
        const float yaw = glm::radians(720.0f * static_cast<float>(frame) / 60.0f);
        const glm::vec3 forward = spun.Forward();
        ASSERT_NEAR(forward.x, std::sin(yaw), 1e-3f) << "frame " << frame;
        ASSERT_NEAR(forward.z, std::cos(yaw), 1e-3f) << "frame " << frame;
        ASSERT_NEAR(shortest.Forward().z, 1.0f, 1e-5f) << "frame " << frame;
        ASSERT_EQ(calls, frame == 60 ? 1 : 0) << "frame " << frame;
    }
}

TEST_F(TweenTest, SequenceRunsItsStepsInOrderEachFromWhereThePreviousEnded) {
    engine::Transform& t = e.CreateObject("child").GetTransform();
    const glm::vec3 a{2.0f, 0.0f, 0.0f}, b{2.0f, 0.0f, 4.0f};
    std::vector<std::string> calls;
    // Records the frame in which the callback runs, so the test checks timing as well as order.
    auto note = [&](const char* what) {
        return [&calls, what] {
            calls.push_back(std::string(what) + " @" + std::to_string(engine::Time::FrameCount()));
        };
    };
    tween::NewSequence()
        .Append(tween::Move(t, a, 0.5f).SetEase(Ease::Linear).OnComplete(note("first")))
        .AppendCallback(note("callback"))
        .AppendInterval(0.25f)
        .Append(tween::Move(t, b, 0.5f).SetEase(Ease::Linear).OnComplete(note("second")))
        .OnComplete(note("sequence"));

    e.StepFrames(44);  // 0.5 s first move, then 0.25 s of interval: still at a
    EXPECT_EQ(t.Position(), a);
    e.StepFrames(16);  // halfway through the second move, which started at a (not where the object began)
    EXPECT_NEAR(t.Position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(t.Position().x, 2.0f, 1e-4f);
    e.StepFrames(20);
    EXPECT_EQ(t.Position(), b);
    // The steps last 30, 15 and 30 frames, so they end at frames 30, 45 and 75. A callback step
    // takes no frame of its own, and the last step reports before the sequence does.
    EXPECT_EQ(calls, (std::vector<std::string>{"first @30", "callback @30", "second @75", "sequence @75"}));
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweensWithoutCallingBackWhileAnInactiveOneRunsOn) {
    auto& marked = e.CreateObject("marked");  // destroyed from a callback in the frame its tween would end
    auto& inSequence = e.CreateObject("inSequence");
    auto& owner = e.CreateObject("counterOwner");
    auto& hidden = e.CreateObject("hidden");
    hidden.SetActive(false);
    std::vector<std::string> calls;
    auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };

    // Exactly 20 frames, shared by the destroying tween and the move of marked, so both are due in
    // the same frame. The destroying one is made first.
    const float third = 20.0f * FRAME;
    tween::Value(0.0f, 1.0f, third, [](float) {}).OnComplete([&] {
        calls.push_back("destroyer");
        e.Destroy(marked);  // inside the frame: only marked, torn down at the end of the frame
    });
    Tween move = tween::Move(marked.GetTransform(), {5.0f, 0.0f, 0.0f}, third).OnComplete(note("marked"));
    TweenSequence seq = tween::NewSequence()
                            .Append(tween::LocalMove(inSequence.GetTransform(), {1.0f, 0.0f, 0.0f}, 0.25f))
                            .AppendCallback(note("step"))
                            .Append(tween::Scale(inSequence.GetTransform(), {2.0f, 2.0f, 2.0f}, 0.25f))
                            .OnComplete(note("sequence"));
    float shown = -1.0f;
    // A value tween has no target object of its own; passing owner ties its life to that object.
    Tween counter = tween::Value(
                        0.0f, 100.0f, 0.5f, [&](float v) { shown = v; }, &owner)
                        .OnComplete(note("counter"));
    Tween runsOn = tween::Move(hidden.GetTransform(), {0.0f, 0.0f, 3.0f}, 0.5f).OnComplete(note("hidden"));

    e.StepFrames(20);  // the sequence is in its second step, the counter part way
    // The first step ends at frame 15 and the destroyer at frame 20. No "marked" entry appears,
    // although its object is only torn down when that frame ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "destroyer"}));
    e.Destroy(inSequence);  // outside a frame: at once
    e.Destroy(owner);
    const float shownWhenDestroyed = shown;
    // Frame 50 is well past frame 30, where the sequence, the counter and the hidden move would
    // have ended.
    e.StepFrames(30);

    EXPECT_EQ(calls, (std::vector<std::string>{"step", "destroyer", "hidden"}));
    EXPECT_FLOAT_EQ(shown, shownWhenDestroyed);
    // A dropped tween is neither active nor complete, which tells it apart from one that ran to
    // its end.
    for (const Tween& dropped : {move, Tween(seq), counter}) {
        EXPECT_FALSE(dropped.IsActive());
        EXPECT_FALSE(dropped.IsComplete());
    }
    EXPECT_EQ(hidden.GetTransform().Position(), (glm::vec3{0.0f, 0.0f, 3.0f}));
    EXPECT_TRUE(runsOn.IsComplete());
    EXPECT_EQ(e.Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, ASequenceEndedBeforeItFirstAdvancesGivesEachRecordBackOnce) {
    // Killed at once, and dropped with its object in its first tween phase: either way its steps were
    // still listed as freshly made when it ended. Later tweens must each get records of their own.
    engine::Transform& a = e.CreateObject("a").GetTransform();
    auto& doomed = e.CreateObject("doomed");
    tween::NewSequence()
        .Append(tween::Move(a, {1, 0, 0}, 0.5f))
        .Append(tween::Move(a, {2, 0, 0}, 0.5f))
        .Kill();
    tween::NewSequence()
        .Append(tween::Move(doomed.GetTransform(), {1, 0, 0}, 0.5f))
        .Append(tween::Move(doomed.GetTransform(), {2, 0, 0}, 0.5f));
    e.Destroy(doomed);
    e.StepFrame();

    std::vector<engine::Transform*> targets;
    std::vector<std::string> calls;
    // These eight moves can take up the records given back above. If one had been given back
    // twice, two tweens would share it and a target would miss its place or a callback its turn.
    for (int i = 0; i < 4; ++i) {
        targets.push_back(&e.CreateObject("t" + std::to_string(i)).GetTransform());
        tween::NewSequence()
            .Append(tween::Move(*targets.back(), {float(i), 0, 3}, 0.25f))
            .Append(tween::Move(*targets.back(), {float(i), 0, 4}, 0.25f))
            .AppendCallback([&calls, i] { calls.push_back("seq" + std::to_string(i)); });
    }
    // Two steps of 15 frames end at frame 30, which leaves ten to spare.
    e.StepFrames(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"seq0", "seq1", "seq2", "seq3"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(targets[i]->Position(), (glm::vec3{float(i), 0, 4})) << i;
}

TEST_F(TweenTest, ZeroDurationAndTweensMadeInTheTweenPhaseWaitForTheNextTweenPhase) {
    engine::Transform& t = e.CreateObject("box").GetTransform();
    int calls = 0;
    tween::LocalMove(t, {1.0f, 2.0f, 3.0f}, 0.0f).OnComplete([&] {
        ++calls;
        // Made inside a completion callback, so while the tween phase is still running.
        tween::LocalMove(t, {1.0f, 2.0f, 13.0f}, 1.0f).SetEase(Ease::Linear);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t.LocalPosition(), (glm::vec3{0.0f}));

    e.StepFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.LocalPosition(), (glm::vec3{1.0f, 2.0f, 3.0f}));  // the follow-up has not moved yet
    e.StepFrame();
    // The follow-up starts from z 3, where the first tween left the box, and covers 10 units in 60
    // frames: about 3.167 after one.
    EXPECT_NEAR(t.LocalPosition().z, 3.0f + 10.0f * FRAME, 1e-4f);
}

// The tween and the name are taken by value because the coroutine's copies must last while it is
// suspended. The vector is a reference and has to outlive the task.
engine::Task<> Watch(Tween t, std::vector<std::string>& out, std::string name) {
    const bool completed = co_await t;
    out.push_back(name + (completed ? " completed @" : " ended @") +
                  std::to_string(engine::Time::FrameCount()));
}

TEST_F(TweenTest, AnAwaitingTaskResumesAfterCompletionOrKillWithTheOutcome) {
    engine::Transform& t = e.CreateObject("walker").GetTransform();
    std::vector<std::string> out;
    int killedCalls = 0;
    Tween done = tween::Move(t, {1.0f, 0.0f, 0.0f}, 6.0f * FRAME);
    Tween killed = tween::Scale(t, {2.0f, 2.0f, 2.0f}, 1.0f).OnComplete([&] { ++killedCalls; });
    Watch(done, out, "move").Forget();
    Watch(killed, out, "scale").Forget();
    engine::Task<bool> asTask = done.AsTask();

    e.StepFrames(2);
    // Killed between frames 2 and 3: the handle is inactive at once, but the awaiting task resumes
    // only in frame 3.
    killed.Kill();
    EXPECT_FALSE(killed.IsActive());
    e.StepFrames(10);
    // The move lasts six frames and its task resumes one frame after it ends, in frame 7.
    EXPECT_EQ(out, (std::vector<std::string>{"scale ended @3", "move completed @7"}));
    EXPECT_EQ(killedCalls, 0);
    EXPECT_TRUE(asTask.IsCompleted());
}

struct EaseCase {
    Ease ease;
    float quarter, half;  // eased progress at t = 0.25 and t = 0.5
};

TEST(EaseTest, EveryEaseStartsAt0EndsAt1AndBendsAsNamed) {
    // At a quarter of the time InQuad gives 0.25 squared, 0.0625, and OutQuad mirrors it as 1 -
    // 0.75 squared, 0.4375. InOutQuad gives 2 x 0.0625 and InOutSine (1 - cos 45°) / 2.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},     {Ease::InQuad, 0.0625f, 0.25f},      {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f}, {Ease::InOutSine, 0.1464466f, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Both ends are compared exactly, while the values in between get a tolerance.
        EXPECT_EQ(engine::EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.half, 1e-6f);
    }
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
}

TEST_F(TweenTest, ATweenGivenNoEaseUsesTheDefaultEase) {
    engine::Transform& t = e.CreateObject("coin").GetTransform();
    tween::Move(t, {0.0f, 0.0f, 8.0f}, 0.5f);
    e.StepFrames(15);
    // This gives z 6. Linear and both InOut eases would give 4 here and InQuad 2, so the result
    // singles out the default.
    EXPECT_NEAR(t.Position().z, 8.0f * 0.75f, 1e-3f);  // OutQuad at half time
}

}  // namespace
