// Haptic pulses are recorded and handed to the front-end's sink; the analytics client starts once.
#include <gtest/gtest.h>

#include <vector>

#include "TestEngine.h"
#include "engine/AnalyticsClient.h"
#include "engine/Haptics.h"
#include "engine/Log.h"

using engine::HapticPulse;

class HapticsTest : public testutil::EngineTest {};

TEST_F(HapticsTest, RecordsEveryPulseAndPassesItToTheSink) {
    auto& h = E().System<engine::Haptics>();
    std::vector<HapticPulse> rumble;
    // The sink writes into the local rumble vector by reference, so no pulse may be played through
    // it once this body has returned.
    h.SetSink([&](HapticPulse p) { rumble.push_back(p); });

    h.Medium();
    h.Play(HapticPulse::Selection);
    h.Medium();
    h.Play(static_cast<HapticPulse>(7));  // not a pulse: nothing

    EXPECT_EQ(h.Count(HapticPulse::Medium), 2);
    EXPECT_EQ(h.Count(HapticPulse::Selection), 1);
    EXPECT_EQ(h.Count(HapticPulse::Heavy), 0);
    // Four calls, three recorded: two Medium and one Selection. The value 7 must change neither
    // the total nor Last.
    EXPECT_EQ(h.TotalCount(), 3);
    EXPECT_EQ(h.Last(), HapticPulse::Medium);
    EXPECT_EQ(rumble,
              (std::vector<HapticPulse>{HapticPulse::Medium, HapticPulse::Selection, HapticPulse::Medium}));
}

TEST_F(HapticsTest, AnalyticsClientInitialisesOnce) {
    engine::LogCapture log;
    auto& a = E().System<engine::AnalyticsClient>();
    EXPECT_FALSE(a.IsInitialised());
    a.Initialise();
    a.Initialise();
    EXPECT_TRUE(a.IsInitialised());
    // IsInitialised would read true after one start or two, so the single log line is what shows
    // that the second call did nothing.
    EXPECT_EQ(log.Count("Analytics initialised"), 1u);
}
