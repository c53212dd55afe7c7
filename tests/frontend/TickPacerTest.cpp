// The window's pacing: real time becomes whole game ticks, the part under a tick waits for the next
// picture, and a stall's backlog beyond the cap is dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TickPacer.h"
#include "engine/Time.h"

using frontend::TickPacer;

TEST(TickPacer, RealTimeIsPaidInWholeTicksAndAStallsBacklogIsDropped) {
    struct Screen {
        double hz;
        int lowest, highest;  // ticks a single picture may step
    };
    for (const Screen s : {Screen{144.0, 0, 1}, Screen{120.0, 0, 1}, Screen{60.0, 0, 2}, Screen{30.0, 1, 3},
                           Screen{24.0, 2, 3}}) {
        SCOPED_TRACE(s.hz);
        TickPacer pacer(4);
        long total = 0;
        const int pictures = static_cast<int>(s.hz) * 10;  // ten seconds of pictures
        for (int i = 0; i < pictures; ++i) {
            const int ticks = pacer.Ticks(1.0 / s.hz);
            EXPECT_GE(ticks, s.lowest);
            EXPECT_LE(ticks, s.highest);
            total += ticks;
        }
        // Ten seconds are 600 ticks, but for what is still owed (under one tick).
        EXPECT_LT(pacer.Owed(), engine::Clock::TICK_SECONDS);
        EXPECT_EQ(total + std::lround(pacer.Owed() / engine::Clock::TICK_SECONDS), 600);
    }

    TickPacer pacer(4);
    EXPECT_EQ(pacer.Ticks(0.004), 0) << "a quarter tick waits";
    EXPECT_EQ(pacer.Ticks(2.0), 4) << "a two-second stall steps the cap";
    EXPECT_EQ(pacer.Owed(), 0.0) << "and the rest is dropped";
    EXPECT_EQ(pacer.Ticks(-1.0), 0) << "a clock that ran back";
    EXPECT_EQ(pacer.Ticks(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(pacer.Ticks(std::numeric_limits<double>::infinity()), 4);
    EXPECT_EQ(pacer.Owed(), 0.0);
}
