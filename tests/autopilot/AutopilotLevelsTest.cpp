// The autopilot plays the three levels in turn from a fresh saved game, on a copy of the game's assets
// whose prices are cut to a third (so the run stays short under the sanitizers; the shipped tuning is the
// README's figures): it completes Level1, Level2 and Level3 in that order, buys at least one upgrade and
// hires at least one helper on the way, and the report lists them beside the purchases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "autopilot/Autopilot.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "stats/EconomyReport.h"
#include "stats/PlayStatistics.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}
void Write(const fs::path& file, const nlohmann::json& j) {
    std::ofstream(file) << j.dump(2);
}
int Third(int price) {
    return std::max(1, (price + 2) / 3);
}

class AutopilotLevelsTest : public testing_support::GameFixture {
  protected:
    // The shipped assets with every price a third of the shipped one.
    fs::path CheapAssets() {
        const fs::path root = _dir / "assets";
        fs::copy(KG_ASSET_DIR, root, fs::copy_options::recursive);
        nlohmann::json config = Read(root / "config/GameProcessConfig.json");
        auto& game = config["GameProcessConfig"];
        game["_slotPriceSettings"]["_minSlotPrice"] = Third(game["_slotPriceSettings"]["_minSlotPrice"]);
        for (const char* track : {"_childrenCapacity", "_handCapacity", "_speed"})
            game["_upgradeSettings"][track]["_basePrice"] =
                Third(game["_upgradeSettings"][track]["_basePrice"]);
        for (auto& price : game["_helperSettings"]["_hirePrices"]) price = Third(price);
        Write(root / "config/GameProcessConfig.json", config);
        nlohmann::json levels = Read(root / "config/ScenesDataConfig.json");
        for (auto& scene : levels["_scenes"])
            if (scene["_levelSettings"].contains("_slotPriceSettings")) {
                auto& prices = scene["_levelSettings"]["_slotPriceSettings"];
                prices["_minSlotPrice"] = Third(prices["_minSlotPrice"]);
            }
        Write(root / "config/ScenesDataConfig.json", levels);
        return root;
    }
};

TEST_F(AutopilotLevelsTest, PlaysLevel1ToLevel3FromAFreshSaveBuyingAnUpgradeAndAHelper) {
    engine::EngineOptions o;
    o.prefsFile = _prefsFile = _dir / "fresh.sqlite";
    o.assetRoot = CheapAssets();
    o.seed = 3;
    _engine.reset();
    _engine = std::make_unique<engine::Engine>(o);
    MakeSingletons();
    Enter("Level1");

    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    const int limit = 90 * 60 * 60;  // game frames: an hour and a half
    int frame = 0;
    for (; frame < limit && stats.Completions().size() < 3; ++frame) {
        autopilot.Update(E());
        E().StepFrame();
        stats.Sample(E());
    }
    ASSERT_EQ(stats.Completions().size(), 3u) << "after " << frame / 3600.0 << " game minutes";
    EXPECT_EQ(stats.Completions()[0].level, "Level1");
    EXPECT_EQ(stats.Completions()[1].level, "Level2");
    EXPECT_EQ(stats.Completions()[2].level, "Level3");
    EXPECT_FALSE(stats.Upgrades().empty()) << "an upgrade bought on the way";
    EXPECT_FALSE(stats.Hires().empty()) << "a helper hired on the way";
    const nlohmann::json report = Stats::ReportJson(stats);
    EXPECT_EQ(report["upgrades"].size(), stats.Upgrades().size());
    EXPECT_EQ(report["helpers"].size(), stats.Hires().size());
    EXPECT_TRUE(report.contains("awayEarnings"));
}

}  // namespace
