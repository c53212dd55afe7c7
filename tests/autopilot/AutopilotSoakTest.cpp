// A long run in-process: the autopilot plays KG_SOAK_HOURS game hours (10 when unset) from a fresh saved
// game, through the tutorial and the levels in turn, with the books and places of every level checked
// every 10 game seconds (support/LevelBooks.h: the game's books and the station overlay), and the memory
// stays flat: the resident size at the end within 25% of what it was after the first game hour. Disabled
// in the suite, which it would hold up for minutes (scripts/soak.sh plays the same hours through the game
// itself, with --check-books). With KG_SOAK_REPORT set it writes the run's economy report there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "stats/EconomyReport.h"
#include "stats/PlayStatistics.h"
#include "support/GameFixture.h"
#include "support/LevelBooks.h"

namespace {

// Resident set size of this process in KiB, from /proc (0 where it cannot be read).
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

class AutopilotSoak : public testing_support::GameFixture {};

TEST_F(AutopilotSoak, DISABLED_PlaysForHoursWithTheBooksKeptAndMemoryFlat) {
    const char* hoursText = std::getenv("KG_SOAK_HOURS");
    const int hours = hoursText ? std::atoi(hoursText) : 10;
    ASSERT_GE(hours, 1) << "KG_SOAK_HOURS must be a whole number of game hours, at least 1";
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());

    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    testing_support::LevelBooks books;
    std::vector<long> residentAtHour;  // KiB after each game hour
    const long frames = 3600L * 60L * hours;
    for (long frame = 1; frame <= frames; ++frame) {
        autopilot.Update(E());
        E().StepFrame();
        stats.Sample(E());
        if (books.Watch(E(), stats) && frame % 600 == 0) books.Check(stats);
        if (frame % (3600L * 60L) == 0) residentAtHour.push_back(ResidentKiB());
        if (HasFailure()) break;
    }
    ASSERT_FALSE(HasFailure()) << "after " << stats.Seconds() << " game seconds in "
                               << Scenes().ActiveSceneName();

    std::printf(
        "soak: %d game hours, %d checks of places and bounds (%d with the coins), at most %zu objects, "
        "%d coins earned\n",
        hours, books.checks, books.bookedChecks, books.maxObjects, stats.CoinsEarned());
    for (const Stats::LevelCompletion& c : stats.Completions())
        std::printf("soak: %s completed at %.1f game minutes, %.1f minutes after it began\n", c.level.c_str(),
                    c.time / 60.0, (c.time - c.started) / 60.0);
    std::string memory;
    for (long kib : residentAtHour) memory += " " + std::to_string(kib / 1024);
    std::printf("soak: resident MiB after each game hour:%s\n", memory.c_str());
    std::fflush(stdout);

    EXPECT_GT(books.bookedChecks, 300 * hours) << "the books were checked every 10 game seconds of play";
    EXPECT_GE(stats.Completions().size(), 2u) << "the tutorial and at least the first level";
    ASSERT_EQ(residentAtHour.size(), static_cast<size_t>(hours));
    EXPECT_LE(residentAtHour.back(), residentAtHour.front() * 5 / 4) << "memory grew over the run";
    if (const char* report = std::getenv("KG_SOAK_REPORT")) {
        std::string error;
        EXPECT_TRUE(Stats::WriteReport(stats, report, error)) << error;
    }
}

}  // namespace
