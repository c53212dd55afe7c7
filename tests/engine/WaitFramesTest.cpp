// Every wait of the game ends on its frame: a wait of d seconds started on the frame of tick n ends on the
// frame of tick n + round(d x 60), whichever way it waits (a cooldown, a task's delay, a sequence's wait,
// a tween), with the delays as the game ships them (floats, as the configuration holds them), at the
// start of a run and 72 game hours in (the clock started there: nothing drifts as the count grows).
// Pausing (time scale 0, the settings panel) holds every wait.
#include <gtest/gtest.h>

#include <limits>

#include "TestEngine.h"
#include "engine/Component.h"
#include "engine/Cooldown.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace {

using namespace engine;

struct WaitCase {
    const char* what;
    float seconds;  // as shipped
    Ticks frames;   // the frame it ends on, counted from the frame it starts in
};
const WaitCase WAITS[] = {
    {"the return area's release after a reception or a release", 4.0f, 240},
    {"the player's payment delay", 0.1f, 6},
    {"a table place's portion", 2.0f, 120},
    {"a coin's wait in the cash box", 0.4f, 24},
    {"a coin's jump into the hand", 0.3f, 18},
    {"the child's bubble", 5.0f, 300},
    {"the parent's bubble", 5.0f, 300},
    {"the reception's check for room", 10.0f, 600},
    {"the reception's start-up request", 0.5f, 30},
    {"a slot's release of a finished child", 1.0f, 60},
    {"the parent's stand at home", 2.0f, 120},
    {"the parent's start home after paying", 2.2f, 132},
};
struct Host : Component {};

constexpr Ticks SEVENTY_TWO_HOURS = Ticks(72) * 3600 * 60;

class WaitFramesTest : public testutil::EngineTest, public ::testing::WithParamInterface<Ticks> {
  protected:
    void SetUp() override {
        EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = _dir / "assets";
        o.startTick = GetParam();
        MakeEngine(o);
        E().StepFrame();  // inside a run: the first frame has gone
    }
    // Frames stepped until `done`, counted from now; -1 when not within `limit`.
    template <class F>
    Ticks FramesUntil(F done, Ticks limit) {
        for (Ticks f = 1; f <= limit; ++f) {
            E().StepFrame();
            if (done()) return f;
        }
        return -1;
    }
};

TEST_P(WaitFramesTest, EveryWaitEndsOnTheFrameItsDelayRoundsTo) {
    for (const WaitCase& c : WAITS) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Time::TicksFor(c.seconds), c.frames);
        const Ticks limit = c.frames + 5;

        Cooldown cooldown;
        cooldown.Start(c.seconds);
        EXPECT_EQ(cooldown.EndTick(), Time::Tick() + c.frames);
        EXPECT_EQ(FramesUntil([&] { return cooldown.IsOver(); }, limit), c.frames) << "a cooldown";

        bool resumed = false;
        [](float s, bool* out) -> Task<> {
            co_await DelaySeconds(s);
            *out = true;
        }(c.seconds, &resumed)
                                      .Forget();
        EXPECT_EQ(FramesUntil([&] { return resumed; }, limit), c.frames) << "a task's delay";

        bool resumedMs = false;
        [](int ms, bool* out) -> Task<> {
            co_await Delay(ms);
            *out = true;
        }(static_cast<int>(c.seconds * 1000.0f), &resumedMs)
                                     .Forget();
        EXPECT_EQ(FramesUntil([&] { return resumedMs; }, limit), c.frames) << "a task's delay in ms";

        auto& host = E().CreateObject("host").AddComponent<Host>();
        bool waited = false;
        host.StartSequence([](float s, bool* out) -> Sequence {
            co_await WaitSeconds(s);
            *out = true;
        }(c.seconds, &waited));
        EXPECT_EQ(FramesUntil([&] { return waited; }, limit), c.frames) << "a sequence's wait";
        E().Destroy(host.GetGameObject());

        bool landed = false;
        tween::Value(0.0f, 1.0f, c.seconds, [](float) {}).OnComplete([&] { landed = true; });
        EXPECT_EQ(FramesUntil([&] { return landed; }, limit), c.frames) << "a tween";
    }
}

TEST_P(WaitFramesTest, APauseHoldsTheWaitAndItEndsThatManyFramesLater) {
    Cooldown cooldown;
    cooldown.Start(4.0f);
    E().StepFrames(100);
    Time::SetTimeScale(0.0f);
    const Ticks held = Time::Tick();
    E().StepFrames(500);
    EXPECT_EQ(Time::Tick(), held) << "no game tick while paused";
    EXPECT_FALSE(cooldown.IsOver());
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(FramesUntil([&] { return cooldown.IsOver(); }, 200), 140);
}

INSTANTIATE_TEST_SUITE_P(Clock, WaitFramesTest, ::testing::Values(Ticks(0), SEVENTY_TWO_HOURS),
                         [](const auto& info) { return info.param == 0 ? "AtTheStart" : "After72Hours"; });

TEST(WaitTicks, DelaysRoundToTheirFrameAndNeverOverflow) {
    EXPECT_EQ(Time::TicksFor(0.4f), 24) << "0.4f is 0.4000000059604645 s: the 24th frame, not the 25th";
    EXPECT_EQ(Time::TicksFor(1.0 / 120.0), 1) << "half a tick rounds up";
    EXPECT_EQ(Time::TicksFor(0.0), 0);
    EXPECT_EQ(Time::TicksFor(-3.0), 0);
    EXPECT_EQ(Time::TicksFor(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Time::TicksFor(3.0e6), Ticks(180'000'000)) << "a 3e6 s wait is 180 million frames";
    EXPECT_EQ(Time::TicksFor(1e300), Clock::MAX_WAIT_TICKS);
    EXPECT_EQ(Time::TicksFor(std::numeric_limits<double>::infinity()), Clock::MAX_WAIT_TICKS);
}

}  // namespace
