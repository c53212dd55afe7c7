// The --fps report: frames over the real time since the last report, once a second.
#include <gtest/gtest.h>

#include "FpsCounter.h"

using frontend::FpsCounter;

TEST(FpsCounter, ReportsFramesOverElapsedTimeOncePerSecond) {
    FpsCounter fps;
    const auto t0 = FpsCounter::Clock::time_point{};
    auto at = [&](double s) {
        return t0 + std::chrono::duration_cast<FpsCounter::Clock::duration>(std::chrono::duration<double>(s));
    };
    EXPECT_FALSE(fps.Frame(at(0.0))) << "the first frame starts the count";
    for (int i = 1; i < 50; ++i) EXPECT_FALSE(fps.Frame(at(i * 0.02))) << "frame " << i;
    const auto first = fps.Frame(at(1.0));  // 50 frames in one second
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "fps: 50.0 (20.0 ms a frame)");
    for (int i = 1; i <= 12; ++i) EXPECT_FALSE(fps.Frame(at(1.0 + i * 0.08)));
    const auto second = fps.Frame(at(2.25));  // 13 frames in 1.25 s: a stall
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "fps: 10.4 (96.2 ms a frame)");
}
