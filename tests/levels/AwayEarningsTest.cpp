// Earnings while away with a clock set by the test: what a level's start offers for the time since the
// last save (none at 0 s, by the minute, capped, none when the clock went back, none in the tutorial),
// the "Welcome back" panel counting it up and its button paying it into the balance, and what the
// level's teardown keeps for next time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "characters/player/PlayerController.h"
#include "data/AwayEarnings.h"
#include "data/WallClock.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "frame/GameProcess.h"
#include "settings/GameSettings.h"
#include "support/GameFixture.h"
#include "ui/WelcomeBackView.h"

namespace {

using Services::Data::WallClock;
using Services::Data::Player::AwayEarnings;

constexpr std::int64_t NOW = 1'800'000'000;  // seconds since 1970

class AwayEarningsTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        WallClock::Set([this] { return _now; });
    }
    void TearDown() override {
        WallClock::Reset();
        GameFixture::TearDown();
    }
    // A save `secondsAgo` before now, with `rate` coins a minute for `scene`.
    void SavedAgo(std::int64_t secondsAgo, float rate, const std::string& scene) {
        Store().SetString("LastSaveTime", std::to_string(NOW - secondsAgo));
        Store().SetFloat(AwayEarnings::RateKeyOf(scene), rate);
        Store().Save();
    }
    Gameplay::GameProcess* Process() { return E().FindObjectOfType<Gameplay::GameProcess>(); }
    const Services::Data::GameSettings::AwaySettings& Settings() {
        return Services::Data::GameSettings::GameSettings::Instance()->GameProcessConfig().AwaySettings();
    }
    std::int64_t _now = NOW;
};

TEST_F(AwayEarningsTest, ALevelStartOffersTheCappedTimeAwayTimesItsRecentIncomeTimesTheFactor) {
    MakeSingletons();
    ASSERT_GT(Settings().Factor(), 0.0f);
    const double cap = Settings().MaxAwayMinutes() * 60.0;
    const float rate = 8.0f;
    auto coins = [&](double seconds) {
        return static_cast<int>(seconds / 60.0 * rate * Settings().Factor());
    };
    const struct {
        const char* name;
        std::int64_t secondsAgo;
        const char* scene;
        int expected;
    } cases[] = {{"no time away", 0, "Level1", 0},
                 {"a minute", 60, "Level1", coins(60)},
                 {"ten minutes", 600, "Level2", coins(600)},
                 {"past the cap", static_cast<std::int64_t>(cap) * 3, "Level1", coins(cap)},
                 {"the clock set back", -3600, "Level1", 0},
                 {"the tutorial", 600, "GameTutorial", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedAgo(c.secondsAgo, rate, c.scene);
        Enter(c.scene);
        EXPECT_EQ(Process()->AwayOffer().coins, c.expected);
        auto* view = E().FindObjectOfType<Gameplay::Level::UI::WelcomeBackView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->IsShown(), c.expected > 0);
        LeaveLevel();
    }
}

TEST_F(AwayEarningsTest, NothingIsOfferedWithoutASavedTimeOrIncomeOrWithAnUnreadableTime) {
    MakeSingletons();
    const struct {
        const char* name;
        const char* time;  // null: none saved
        float rate;
    } cases[] = {
        {"nothing saved", nullptr, 8.0f}, {"no income", "1799999000", 0.0f}, {"a broken time", "soon", 8.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteKey("LastSaveTime");
        if (c.time) Store().SetString("LastSaveTime", c.time);
        Store().SetFloat(AwayEarnings::RateKeyOf("Level1"), c.rate);
        EXPECT_EQ(AwayEarnings::Offer(Settings(), "Level1", NOW).coins, 0);
    }
}

TEST_F(AwayEarningsTest, ThePanelCountsUpAndItsButtonPaysIntoTheBalanceThenTheTeardownKeepsTimeAndRate) {
    MakeSingletons();
    SavedAgo(600, 8.0f, "Level1");
    Enter("Level1");
    auto* player = E().FindObject("Player")->GetComponent<Gameplay::Characters::Player::PlayerController>();
    const int before = player->GetBalance();
    const int offered = Process()->AwayOffer().coins;
    ASSERT_GT(offered, 0);
    auto* view = E().FindObjectOfType<Gameplay::Level::UI::WelcomeBackView>();
    for (int i = 0; i < 30; ++i) E().StepFrame();  // half a second
    EXPECT_GT(view->Shown(), 0);
    EXPECT_LT(view->Shown(), offered) << "still counting";
    for (int i = 0; i < 90; ++i) E().StepFrame();
    EXPECT_EQ(view->Shown(), offered);
    engine::GameObject* collect = E().FindObject("CollectButton");
    ASSERT_NE(collect, nullptr);
    ASSERT_TRUE(collect->GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(view->IsShown());
    EXPECT_EQ(player->GetBalance(), before + offered);
    EXPECT_EQ(Process()->AwayCollected(), offered);
    EXPECT_FALSE(collect->ActiveInHierarchy()) << "collected once";
    EXPECT_FALSE(collect->GetComponent<engine::Button>()->Click());

    // Two game minutes later the level is left: the time of the save and the level's income are kept.
    for (int i = 0; i < 120 * 60; ++i) E().StepFrame();
    _now = NOW + 5000;
    const double rate = Process()->IncomeRate();
    LeaveLevel();
    EXPECT_EQ(Committed("LastSaveTime"), std::to_string(NOW + 5000));
    EXPECT_NEAR(std::stod(Committed(AwayEarnings::RateKeyOf("Level1")).value_or("-1")), rate, 1e-3);
}

}  // namespace
