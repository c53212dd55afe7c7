/*
 * Drives an engine one frame at a time and checks which hooks, coroutines and event handlers run,
 * and in what order. Small components and coroutines append text to a vector; a test steps frames
 * through E() and then compares the vector with an exact list. Lifecycle entries go to the
 * file-wide g_trace, other records to a vector the test passes in by pointer. A frame is 1/60 s,
 * so the task and sequence tests reason about delays in whole frames. The event test works on an
 * Event alone, without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Sequence.h"
#include "engine/Task.h"

using namespace engine;

namespace {

// Shared by the Recorders of a test, so entries from different objects land in one list in call
// order. It outlives a single test, hence the clearing in SetUp.
std::vector<std::string> g_trace;

// Writes one entry per lifecycle call, such as "c:enable" for the tag "c". The sequence tests also
// use it as a plain host component and ignore its trace.
struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void OnCreate() override { g_trace.push_back(tag + ":create"); }
    void OnEnable() override { g_trace.push_back(tag + ":enable"); }
    void OnStart() override { g_trace.push_back(tag + ":start"); }
    void OnDisable() override { g_trace.push_back(tag + ":disable"); }
    void OnDestroy() override { g_trace.push_back(tag + ":destroy"); }
};

// Records the phase every hook, task, sequence and tween-free step runs in during one frame.
struct PhaseProbe : Component {
    // Borrowed from the test body, so the vector has to exist as long as the component can still
    // get a hook call.
    std::vector<std::string>* out;
    explicit PhaseProbe(std::vector<std::string>* o) : out(o) {}
    void OnPhysicsTick() override {
        // The hook's name stands before the colon and the phase the engine reports stands after
        // it, so a hook run in the wrong phase shows as a mismatched pair.
        out->push_back(std::string("physics:") + ToString(GetGameObject().GetEngine().Phase()));
    }
    void OnFrame() override {
        out->push_back(std::string("frame:") + ToString(GetGameObject().GetEngine().Phase()));
    }
    void OnLateFrame() override {
        out->push_back(std::string("late:") + ToString(GetGameObject().GetEngine().Phase()));
    }
};

// Records nothing before it suspends, so its single entry proves in which phase a yielded task is
// resumed.
Task<> RecordAfterYield(std::vector<std::string>* out) {
    co_await Yield();
    out->push_back(std::string("task:") + ToString(Engine::Current().Phase()));
}

// Makes two entries and ends: one inside the starting call, one when NextFrame resumes it. That is
// why frame 2 of the phase test has no sequence entry.
Sequence RecordEachFrame(std::vector<std::string>* out) {
    out->push_back("sequence:first-step");
    co_await NextFrame();
    out->push_back(std::string("sequence:") + ToString(Engine::Current().Phase()));
}

// Tells a destroy carried out on the spot ("destroy:idle") from one put off to the end of a frame
// ("destroy:destruction").
struct Destroyer : Component {
    std::vector<std::string>* out;
    explicit Destroyer(std::vector<std::string>* o) : out(o) {}
    void OnDestroy() override {
        // Relies on the object and its engine still being reachable while OnDestroy runs.
        out->push_back(std::string("destroy:") + ToString(GetGameObject().GetEngine().Phase()));
    }
};

class FrameTest : public testutil::EngineTest {
  protected:
    void SetUp() override {
        // The base goes first and the trace is cleared after it, so neither an earlier test nor
        // the engine's own setup can leave entries behind.
        testutil::EngineTest::SetUp();
        g_trace.clear();
    }
};

// Follows one object through two frames and a destroy between frames. The whole vector is
// compared, so an extra, missing or swapped entry fails the test.
TEST_F(FrameTest, PhasesRunInTheWrittenOrder) {
    std::vector<std::string> out;
    auto& go = E().CreateObject("probe");
    auto& probe = go.AddComponent<PhaseProbe>(&out);
    // Started before the sequence, yet it suspends at its Yield without recording, so the
    // sequence's first step still makes the first entry.
    RecordAfterYield(&out).Forget();
    probe.StartSequence(RecordEachFrame(&out));
    go.AddComponent<Destroyer>(&out);
    E().StepFrame();  // time 1/60: no fixed step is due yet
    E().StepFrame();  // 2/60 >= 0.02: one fixed step
    E().Destroy(go);  // outside a frame: at once
    const std::vector<std::string> expected = {
        "sequence:first-step",  // inside StartSequence
        "frame:frame hooks",    "task:tasks",        "sequence:sequences", "late:late hooks",  // frame 1
        "physics:physics tick", "frame:frame hooks", "late:late hooks",                        // frame 2
        "destroy:idle"};
    EXPECT_EQ(out, expected);
}

// The object destroys itself from its own OnFrame. The teardown is held back to the destruction
// phase of the same step, so the hook returns into a living component, and the object is gone once
// StepFrame returns.
TEST_F(FrameTest, DestroyWaitsForTheEndOfTheFrame) {
    std::vector<std::string> out;
    struct SelfDestroy : Component {
        void OnFrame() override { GetGameObject().GetEngine().Destroy(GetGameObject()); }
    };
    auto& go = E().CreateObject("doomed");
    go.AddComponent<SelfDestroy>();
    go.AddComponent<Destroyer>(&out);
    // Watches the object without keeping it alive. After the step the reference `go` must not be
    // touched, so the question whether it still exists goes through this.
    WeakRef<GameObject> ref(&go);
    E().StepFrame();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(out, std::vector<std::string>{"destroy:destruction"});
}

// Destroy re-enters itself here: tearing down the child calls Destroy on the parent, which owns
// that same child. The child is reached from both calls, yet its Recorder must see one disable and
// one destroy. Disables finish for both objects before the first destroy hook runs.
TEST_F(FrameTest, AChildWhoseTeardownDestroysItsParentOutsideAFrame) {
    struct DestroyParentOnDisable : Component {
        // Usable only on an object that has a parent, since the result of Parent() is dereferenced
        // directly.
        void OnDisable() override { Engine::Current().Destroy(GetTransform().Parent()->GetGameObject()); }
    };
    auto& parent = E().CreateObject("parent");
    parent.AddComponent<Recorder>("p");
    auto& child = E().CreateObject("child", &parent.GetTransform());
    // Added ahead of the child's Recorder, so the nested Destroy starts before that Recorder is
    // disabled. This is why "p:disable" comes before "c:disable".
    child.AddComponent<DestroyParentOnDisable>();
    child.AddComponent<Recorder>("c");
    // Drops whatever the Recorders traced while the tree was built, leaving only the teardown to
    // compare.
    g_trace.clear();
    E().Destroy(child);
    EXPECT_EQ(E().ObjectCount(), 0u);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p:disable", "c:disable", "p:destroy", "c:destroy"}));
}

TEST_F(FrameTest, AnEnableHookThatDestroysAtOnceOutsideAFrame) {
    // As a scene loaded between frames wakes up, an OnEnable may destroy its own object, a later sibling
    // or its parent: the activation walk stops at what is gone and goes on with what is left.
    struct DestroyOnEnable : Component {
        // Null stands for the component's own object.
        GameObject* target = nullptr;
        void OnEnable() override { Engine::Current().Destroy(target ? *target : GetGameObject()); }
    };
    enum class Target { Self, Sibling, Parent };
    for (Target t : {Target::Self, Target::Sibling, Target::Parent}) {
        auto& root = E().CreateObject("root");
        // Switched off before the children get their components, so no OnEnable runs until the
        // whole tree stands and `target` is set.
        root.SetActive(false);
        auto& a = E().CreateObject("a", &root.GetTransform());
        auto& b = E().CreateObject("b", &root.GetTransform());
        b.AddComponent<Recorder>("b");
        // Placed before a's Recorder and before the sibling b, so the walk still has work left, on
        // a itself and on a later child, when the destroy strikes.
        auto& d = a.AddComponent<DestroyOnEnable>();
        a.AddComponent<Recorder>("a");
        d.target = t == Target::Self ? nullptr : t == Target::Sibling ? &b : &root;
        root.SetActive(true);
        // Three objects were made. Self removes a and Sibling removes b, leaving two; Parent takes
        // root with both children, leaving none.
        EXPECT_EQ(E().ObjectCount(), t == Target::Parent ? 0u : 2u) << static_cast<int>(t);
        // Brings the count back to zero for the next round. After Parent the root is already gone
        // and its reference is dead.
        if (t != Target::Parent) E().Destroy(root);
    }
}

// Create and start happen once in a component's life, while enable and disable come in pairs.
// Switching the child off and on after its start adds "c:disable" and "c:enable" but no second
// "c:start". Destroying the parent disables the child before destroying it.
TEST_F(FrameTest, LifecycleHooksFollowActivation) {
    auto& parent = E().CreateObject("parent");
    // The child itself is not switched off at this point; standing under an inactive parent is
    // enough to hold back its hooks, OnCreate included.
    parent.SetActive(false);
    auto& child = E().CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(g_trace.empty()) << "nothing runs on an inactive object";
    parent.SetActive(true);
    E().StepFrame();
    child.SetActive(false);
    child.SetActive(true);
    // Gives a second OnStart the chance to show up; the expected list has none.
    E().StepFrame();
    E().Destroy(parent);
    const std::vector<std::string> expected = {"c:create", "c:enable",  "c:start",  "c:disable",
                                               "c:enable", "c:disable", "c:destroy"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(FrameTest, WeakReferencesAndInstanceIds) {
    auto& a = E().CreateObject("a");
    auto& b = E().CreateObject("b");
    EXPECT_NE(a.InstanceId(), b.InstanceId());
    WeakRef<GameObject> ra(&a);
    // Copied while a exists, because a cannot be asked for its id after the destroy.
    const int idA = a.InstanceId();
    E().Destroy(a);
    EXPECT_FALSE(ra.IsAlive());
    auto& c = E().CreateObject("c");  // may reuse a's registry slot, never its id or generation
    EXPECT_FALSE(ra.IsAlive());
    EXPECT_NE(c.InstanceId(), idA);
}

// SetParent rewrites the child's local values so that its world pose stays put. With the parent
// scaled by 2, the child's local scale has to become 0.5 for a world scale of 1, and the world
// offset (0, 1, 5) from the parent has to be halved in parent space.
TEST_F(FrameTest, ReparentingKeepsTheWorldPose) {
    auto& parent = E().CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = E().CreateObject("child");
    child.GetTransform().SetPosition({10, 1, 5});
    child.GetTransform().SetParent(&parent.GetTransform());
    const glm::vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(glm::length(child.GetTransform().LossyScale() - glm::vec3(1)), 0, 1e-4);
    // Forward of a 90 degree yaw is +x.
    const glm::vec3 f = parent.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    // The child already hangs below the parent, so this would close a loop; the refusal is
    // reported by returning false.
    EXPECT_FALSE(parent.GetTransform().SetParent(&child.GetTransform())) << "no cycles";
}

// ---------------------------------------------------------------- tasks

TEST_F(FrameTest, DelaysResumeOnTheFrameTheirTimeRoundsTo) {
    struct Case {
        int ms;
        int frame;  // frames after the start: round(ms x 60 / 1000), and never the frame it started in
    };
    // The cases sit around the rounding edges. 8 ms is 0.48 frames, rounds to 0 and is lifted to
    // 1; 9 ms is 0.54 and rounds to 1 by itself; 25 ms is exactly 1.5 and goes up to 2.
    for (Case c : {Case{1, 1}, Case{8, 1}, Case{9, 1}, Case{17, 1}, Case{25, 2}, Case{26, 2}, Case{500, 30},
                   Case{1000, 60}}) {
        // Negative means not resumed yet, which the stepping loop tests.
        int resumedAt = -1;
        // The lambda captures nothing and gets its data as parameters, because parameters are
        // copied into the coroutine's frame. Captures would live in the lambda temporary, which is
        // gone after this statement while the coroutine still has to resume.
        [](int ms, int* at) -> Task<> {
            co_await Delay(ms);
            *at = Engine::Current().GetClock().frameCount;
        }(c.ms, &resumedAt)
                                   .Forget();
        const int start = E().GetClock().frameCount;
        // Bounded above the longest case of 60 frames, so a task that fails to resume ends in a
        // failed check, not an endless loop.
        for (int i = 0; i < 80 && resumedAt < 0; ++i) E().StepFrame();
        EXPECT_EQ(resumedAt - start, c.frame) << c.ms << " ms";
    }
}

// Calling a task coroutine runs it at once up to its first co_await: 1 is recorded before the
// caller's 2, and 3 has to wait for a frame.
TEST_F(FrameTest, TasksRunSynchronouslyUntilTheirFirstSuspension) {
    std::vector<int> steps;
    auto t = [](std::vector<int>* s) -> Task<int> {
        s->push_back(1);
        co_await Yield();
        s->push_back(3);
        co_return 42;
    }(&steps);
    steps.push_back(2);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    int result = 0;
    // The already suspended task is moved into the awaiting coroutine, which then owns it. When
    // the inner one finishes, the outer one goes on in the same frame and receives the co_return
    // value.
    [](Task<int> inner, int* r) -> Task<> { *r = co_await inner; }(std::move(t), &result).Forget();
    E().StepFrame();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(result, 42);
}

// Cancelling only sets a flag that the task reads after its wait. 100 ms is 6 frames, so the task
// wakes at frames 6 and 12, is cancelled at frame 15 and notices at frame 18, within the 12
// further frames stepped.
TEST_F(FrameTest, CancellationIsSeenAfterTheDelay) {
    CancellationTokenSource cts;
    std::vector<std::string> log;
    [](CancellationToken token, std::vector<std::string>* out) -> Task<> {
        for (;;) {
            co_await Delay(100);
            if (token.IsCancellationRequested()) {
                out->push_back("stopped");
                co_return;
            }
            out->push_back("tick");
        }
    }(cts.Token(), &log)
                                                                      .Forget();
    StepSeconds(0.25);  // ticks at 0.1 and 0.2
    cts.Cancel();
    // Disposed while the task still sleeps, so its token must go on reporting the request without
    // the source.
    cts.Dispose();
    EXPECT_EQ(log.size(), 2u) << "cancelling does not cut the running delay short";
    StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "stopped"}));
    EXPECT_EQ(E().Tasks().PendingCount(), 0u);
}

TEST_F(FrameTest, WaitsDueTogetherResumeInTheOrderTheyWereRegistered) {
    // Two delays, a condition and a yield become due in the same frame: they resume in registration
    // order whatever list holds them, a condition set by a task resumed before it is seen in that frame,
    // and a wait dropped by a task resumed before it (its scene unloaded) does not resume.
    constexpr int SCENE = 5;
    std::vector<std::string> log;
    bool open = false;
    // Registered at frame 0 and due at frame 3. It is first in line there, so `open` is set before
    // the condition below is looked at.
    [](std::vector<std::string>* out, bool* o) -> Task<> {
        co_await Delay(50);  // 3 frames
        out->push_back("delay");
        *o = true;
    }(&log, &open)
                                                      .Forget();
    E().StepFrame();
    [](std::vector<std::string>* out) -> Task<> {
        co_await Delay(34);  // 2 frames from here: the first delay's frame
        out->push_back("drops");
        Engine::Current().UnloadScene(SCENE);
    }(&log)
                                             .Forget();
    [](std::vector<std::string>* out, bool* o) -> Task<> {
        // In frame 2 `open` is still false, so this wait stays pending and becomes due in frame 3
        // with the others.
        co_await WaitUntil([o] { return *o; });
        out->push_back("condition");
    }(&log, &open)
                                                      .Forget();
    // Starting the task inside RunAs ties it to SCENE, which is what lets UnloadScene drop it
    // while the tasks started outside stay.
    E().RunAs({SCENE, {}}, [&] {
        [](std::vector<std::string>* out) -> Task<> {
            co_await Delay(34);
            out->push_back("dropped");
        }(&log)
                                                 .Forget();
    });
    E().StepFrame();
    // Registered a frame later than the others, so it resumes last although it is due in the same
    // frame.
    [](std::vector<std::string>* out) -> Task<> {
        co_await Yield();
        out->push_back("yield");
    }(&log)
                                             .Forget();
    EXPECT_TRUE(log.empty());
    // Three delays, the condition and the yield.
    EXPECT_EQ(E().Tasks().PendingCount(), 5u);
    E().StepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"delay", "drops", "condition", "yield"}));
    EXPECT_EQ(E().Tasks().PendingCount(), 0u);
}

TEST_F(FrameTest, ATokenOutlivesItsSource) {
    // Declared outside the block so that it is still readable after its source has been destroyed.
    CancellationToken token;
    {
        CancellationTokenSource cts;
        token = cts.Token();
        cts.Cancel();
    }
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
}

TEST_F(FrameTest, TheEngineGoesWhileATaskAwaitsATaskThatWaits) {
    struct Gone {  // marks its coroutine's frame destroyed
        bool* flag;
        ~Gone() { *flag = true; }
    };
    bool innerGone = false, outerGone = false, resumed = false;
    // Kept as a named lambda without captures so that the outer coroutine can take a copy as a
    // parameter and call it from its own frame.
    auto waits = [](bool* gone, bool* resumed) -> Task<> {
        Gone g{gone};
        co_await Delay(1000);
        *resumed = true;
    };
    [](decltype(waits) inner, bool* innerGone, bool* gone, bool* resumed) -> Task<> {
        // A local of the coroutine, so its destructor runs whether the coroutine finishes or is
        // destroyed while suspended; `resumed` tells the two apart.
        Gone g{gone};
        co_await inner(innerGone, resumed);
        *resumed = true;
    }(waits, &innerGone, &outerGone, &resumed)
                                                                                 .Forget();
    E().StepFrame();
    EXPECT_FALSE(innerGone || outerGone);
    // Takes the engine away in mid-wait, one frame into a delay of 60. The flags belong to the
    // test body, so they still exist when the destructors write to them.
    _engine.reset();
    // The waiting chain goes with the scheduler, both frames, without resuming either.
    EXPECT_TRUE(innerGone);
    EXPECT_TRUE(outerGone);
    EXPECT_FALSE(resumed);
}

// The awaited task belongs to no unloaded scene and the waiter does. Unloading must remove the
// waiter alone, and the awaited task must then finish without resuming it.
TEST_F(FrameTest, ATaskOfAnUnloadedSceneAwaitingAnOutsideTaskDoesNotResume) {
    constexpr int SCENE = 5;
    bool outsideDone = false;
    int resumed = 0;
    // Held in a local and awaited through a pointer, so dropping the waiter does not destroy this
    // task with it.
    Task<> outside = [](bool* done) -> Task<> {
        co_await Delay(100);
        *done = true;
    }(&outsideDone);
    E().RunAs({SCENE, {}}, [&] {
        [](Task<>* awaited, int* r) -> Task<> {
            co_await *awaited;
            ++*r;
        }(&outside, &resumed)
                                           .Forget();
    });
    E().UnloadScene(SCENE);
    // 12 frames, well past the 6 that the delay takes.
    StepSeconds(0.2);
    EXPECT_TRUE(outsideDone) << "the outside task runs on";
    EXPECT_EQ(resumed, 0);
}

TEST_F(FrameTest, AnExceptionInATaskIsLoggedWithItsOriginAndTheLoopGoesOn) {
    // Set up before the task runs so that its error is collected.
    LogCapture cap;
    struct Starter : Component {
        void OnStart() override {
            // The throw comes after a yield, when OnStart has long returned. The log can name
            // 'Spawner' only if the task's origin was kept from the moment it was started.
            []() -> Task<> {
                co_await Yield();
                throw std::runtime_error("boom");
            }()
                        .Forget();
        }
    };
    auto& go = E().CreateObject("Spawner");
    go.AddComponent<Starter>();
    // More steps than the throw needs, so the loop has to survive it, and a second report would
    // raise the count above one.
    E().StepFrames(3);
    EXPECT_EQ(cap.Count(LogLevel::Error, "'Spawner'"), 1u);
    EXPECT_TRUE(cap.Contains("boom"));
}

// ---------------------------------------------------------------- sequences

TEST_F(FrameTest, SequencesRunTheirFirstStepInsideStartAndStopWithTheirObject) {
    std::vector<Ticks> times;
    auto& go = E().CreateObject("seq");
    auto& host = go.AddComponent<Recorder>();
    auto body = [](std::vector<Ticks>* out) -> Sequence {
        for (;;) {
            out->push_back(Time::Tick());
            co_await WaitSeconds(0.5);
        }
    };
    SequenceHandle h = host.StartSequence(body(&times));
    ASSERT_EQ(times.size(), 1u) << "first step inside StartSequence";
    // Slightly more than a second, so that the resume at tick 60 surely falls inside the stepped
    // time.
    StepSeconds(1.01);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1], 30);
    EXPECT_EQ(times[2], 60);
    go.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    go.SetActive(true);
    StepSeconds(1.0);
    EXPECT_EQ(times.size(), 3u) << "a deactivated object's sequences do not come back";

    SequenceHandle h2 = host.StartSequence(body(&times));
    // The first step has already run inside StartSequence and added the fourth entry; stopping
    // prevents a fifth.
    h2.Stop();
    StepSeconds(1.0);
    EXPECT_EQ(times.size(), 4u);
}

// The inner sequence takes its first step inside the outer one's co_await, and when it ends the
// outer one continues in the same frame.
TEST_F(FrameTest, NestedSequencesResumeTheOuterOne) {
    std::vector<std::string> out;
    auto& go = E().CreateObject("seq");
    auto& host = go.AddComponent<Recorder>();
    auto inner = [](std::vector<std::string>* o) -> Sequence {
        o->push_back("inner-1");
        co_await NextFrame();
        o->push_back("inner-2");
    };
    // Capturing is fine here because the closure is a named local that outlives the sequence's
    // steps; the coroutine reads `inner` through it.
    auto outer = [inner](std::vector<std::string>* o) -> Sequence {
        o->push_back("outer-1");
        co_await inner(o);
        o->push_back("outer-2");
    };
    host.StartSequence(outer(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"outer-1", "inner-1"}));
    E().StepFrame();
    EXPECT_EQ(out, (std::vector<std::string>{"outer-1", "inner-1", "inner-2", "outer-2"}));
}

// ---------------------------------------------------------------- events

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    // Has to be set whenever `other` is, as the unsubscribe goes through it unchecked.
    Event<int>* ev = nullptr;
    Listener* other = nullptr;
    void OnValueHandler(int v) {
        out->push_back(name + std::to_string(v));
        if (other) ev->Unsubscribe(other, &Listener::OnValueHandler);
        // Subscribes while the raise is running, and does so on each call to "a", so the test has
        // to remove the late handler after both raises.
        if (ev && name == "a") ev->Subscribe(this, &Listener::OnLateHandler);
    }
    void OnLateHandler(int v) { out->push_back(name + "-late" + std::to_string(v)); }
};

// Raising walks the subscribers as they stood at the start, so a handler may add or remove others
// without disturbing the running raise. The changes show in the next one.
TEST(EventTest, RaiseWorksOnTheListTakenWhenItBegan) {
    Event<int> ev;
    std::vector<std::string> out;
    Listener a{&out, "a", &ev}, b{&out, "b", &ev};
    a.other = &b;  // a removes b during the raise; b is still called in this raise
    ev.Subscribe(&a, &Listener::OnValueHandler);
    ev.Subscribe(&b, &Listener::OnValueHandler);
    ev.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1"})) << "a's new late handler waits for the next raise";
    out.clear();
    a.other = nullptr;
    // Takes off what raise 1 added; otherwise raise 2 would also record "a-late2".
    ev.Unsubscribe(&a, &Listener::OnLateHandler);
    ev.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2"}));
    ev.Unsubscribe(&a, &Listener::OnValueHandler);  // the same pair, named again, removes it
    ev.Unsubscribe(&a, &Listener::OnLateHandler);
    // b needs no removal here, since a unsubscribed it during the first raise.
    EXPECT_FALSE(ev.HasSubscribers());
}

}  // namespace
