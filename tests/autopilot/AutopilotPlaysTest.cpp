// The autopilot on the shipped game: from a fresh saved game it plays the tutorial and then the first
// level to completion by the stick alone, within the tuned time and with no long wait between purchases,
// lets the win screen continue and goes on into the second level, whose rooms start again from the
// defaults. The books and places are checked all along (support/LevelBooks.h).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotView.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "stats/PlayStatistics.h"
#include "support/GameFixture.h"
#include "support/LevelBooks.h"

namespace {

// Game seconds the tuned economy allows for a level (30 minutes), a margin for an unlucky run, and what
// the tutorial may take before it (a new player is sent there first).
constexpr double LEVEL_BUDGET = 30 * 60.0;
constexpr double MARGIN = 5 * 60.0;
constexpr double TUTORIAL_BUDGET = 10 * 60.0;

class AutopilotPlaysTest : public testing_support::GameFixture,
                           public testing::WithParamInterface<std::uint64_t> {
  protected:
    void StartSeeded(std::uint64_t seed) {
        _engine.reset();
        engine::EngineOptions o;
        o.prefsFile = _prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        o.seed = seed;
        _engine = std::make_unique<engine::Engine>(o);
    }
};

TEST_P(AutopilotPlaysTest, CompletesTheFirstLevelWithEveryCoinAndChildAccountedForAndContinuesIntoTheSecond) {
    StartSeeded(GetParam());
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
    ASSERT_TRUE(StepUntilActive("GameTutorial", 600)) << "a new player starts in the tutorial";

    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    testing_support::LevelBooks books;
    const int limit = static_cast<int>((TUTORIAL_BUDGET + LEVEL_BUDGET + MARGIN) * 60.0);
    int frame = 0;
    for (; frame < limit && Scenes().ActiveSceneName() != "Level2"; ++frame) {
        autopilot.Update(E());
        E().StepFrame();
        stats.Sample(E());
        if (books.Watch(E(), stats) && frame % 600 == 0) books.Check(stats);
        if (HasFailure()) break;
    }
    EXPECT_GT(books.bookedChecks, 100) << "Level1's books were checked every 10 game seconds";
    ASSERT_EQ(Scenes().ActiveSceneName(), "Level2")
        << "after " << frame / 60.0 << " game seconds, " << stats.Purchases().size() << " purchases, "
        << autopilot.Replans() << " replans, " << autopilot.DroppedTasks() << " dropped tasks";
    // The win screen counts the level's money up and then continues by itself with its Continue button
    // hidden; the autopilot presses the button only when one is shown.
    EXPECT_EQ(autopilot.ContinuePresses(), 0);
    ASSERT_EQ(stats.Completions().size(), 2u);
    EXPECT_EQ(stats.Completions()[0].level, "GameTutorial");
    EXPECT_EQ(stats.Completions()[1].level, "Level1");
    EXPECT_LE(stats.Completions()[1].time - stats.Completions()[1].started, LEVEL_BUDGET + MARGIN);
    const auto level1Purchases = std::count_if(stats.Purchases().begin(), stats.Purchases().end(),
                                               [](const Stats::Purchase& p) { return p.level == "Level1"; });
    EXPECT_EQ(level1Purchases, 20) << "every slot for sale was bought";
    // The economy keeps the player buying: about three minutes at most from one purchase to the next (a
    // slot, an upgrade or a helper).
    std::vector<double> bought;
    for (const Stats::Purchase& p : stats.Purchases())
        if (p.level == "Level1") bought.push_back(p.time);
    for (const Stats::UpgradePurchase& u : stats.Upgrades())
        if (u.level == "Level1") bought.push_back(u.time);
    for (const Stats::HelperHire& h : stats.Hires())
        if (h.level == "Level1") bought.push_back(h.time);
    std::sort(bought.begin(), bought.end());
    double last = stats.Completions()[1].started, longest = 0.0;
    for (double t : bought) longest = std::max(longest, t - last), last = t;
    EXPECT_LE(longest, 4 * 60.0) << "the longest wait for a purchase in Level1";
    // Every room served children, so each room's first slot was in use some of the time; a table counts
    // as busy while its places seat children.
    for (const Stats::RoomStats& room : stats.Rooms()) {
        if (room.level != "Level1") continue;
        EXPECT_GT(room.BusyShare(0), 0.02) << room.room;
        EXPECT_LE(room.BusyShare(0), 1.0) << room.room;
        EXPECT_GT(room.ServedPerMinute(), 0.0) << room.room;
    }

    // The store holds the next level and every room back at its defaults: slot 0 working, slot 1 for
    // sale, the rest closed.
    EXPECT_EQ(Committed("NextSceneName"), "1");
    const auto saved = Committed("RoomData");
    ASSERT_TRUE(saved.has_value());
    const nlohmann::json rooms = nlohmann::json::parse(*saved).at("Slots");
    EXPECT_EQ(rooms.size(), 4u);
    for (const auto& [room, slots] : rooms.items())
        for (const auto& slot : slots)
            EXPECT_EQ(slot.at("CurrentState").get<int>(), slot.at("ID") == 0   ? 2
                                                          : slot.at("ID") == 1 ? 1
                                                                               : 0)
                << "room " << room << " slot " << slot.dump();

    // And the second level plays: the autopilot walks there too.
    for (int i = 0; i < 600 && !Autopilot::Observe(E()).inLevel; ++i) E().StepFrame();
    EXPECT_TRUE(Autopilot::Observe(E()).inLevel);
}

// Seed 3 is the run the economy was tuned on (the README's figures); the others are runs the tuning
// never saw.
INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotPlaysTest, testing::Values(1u, 3u, 5u, 7u),
                         [](const testing::TestParamInfo<std::uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
