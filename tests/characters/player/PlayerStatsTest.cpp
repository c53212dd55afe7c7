// Player stats: the starting balance from the bank or the configuration, spending and adding coins.
#include "characters/player/PlayerStats.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/Engine.h"
#include "support/TempDir.h"

using Gameplay::Characters::Player::PlayerStats;
using Services::Data::GameSettings::PlayerSettings;
using Services::Data::Player::PlayerBank;

namespace {

// Exercises PlayerStats alone, with a bank and settings but no player or scene. The engine
// supplies the clock that the payment delay is measured on, and its preferences file lies in a
// temporary directory, so each test starts with nothing saved. A balance is saved before the stats
// are constructed, because construction is when they read it.
class PlayerStatsTest : public ::testing::Test {
  protected:
    PlayerStatsTest() {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        world = std::make_unique<engine::Engine>(o);
    }
    // Declared before world: members are destroyed in reverse order, so the engine is gone before
    // its directory is removed.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    // In order: payment delay, hand capacity, children capacity, start balance, item jump height
    // and item move duration.
    PlayerSettings::Stats settings{0.25f, 4, 3, 12, 1.5f, 0.3f};
    PlayerBank bank;
};

}  // namespace

TEST_F(PlayerStatsTest, BalanceComesFromTheBankOrTheStartBalance) {
    EXPECT_EQ(PlayerStats(settings, bank).MoneyBalance(), 12) << "fresh install: the configured start";
    bank.SaveMoney(3);
    EXPECT_EQ(PlayerStats(settings, bank).MoneyBalance(), 3);
    bank.SaveMoney(0);
    EXPECT_EQ(PlayerStats(settings, bank).MoneyBalance(), 0)
        << "a saved zero is a balance, not a missing one";
}

TEST_F(PlayerStatsTest, SettingsReadThrough) {
    const PlayerStats stats(settings, bank);
    EXPECT_FLOAT_EQ(stats.PaymentDelay(), 0.25f);
    EXPECT_EQ(stats.MaxHandCapacity(), 4.0f);
    EXPECT_EQ(stats.MaxChildrenCapacity(), 3);
    EXPECT_FLOAT_EQ(stats.ItemJumpHeight(), 1.5f);
    EXPECT_FLOAT_EQ(stats.ItemMoveDuration(), 0.3f);
}

TEST_F(PlayerStatsTest, SpendingStampsTheTimeAndStopsAtZero) {
    bank.SaveMoney(2);
    PlayerStats stats(settings, bank);
    EXPECT_TRUE(stats.PaymentDelayPassed()) << "nothing spent yet";
    // Moves the clock to frame 60, so the end of the delay is counted from the spending and not
    // from the start.
    world->StepSeconds(1.0);
    EXPECT_EQ(stats.SpendMoney(), 1);
    EXPECT_EQ(stats.PaymentDelayEnd(), 60 + 15) << "0.25 s from the frame of the coin";
    EXPECT_FALSE(stats.PaymentDelayPassed());
    world->StepFrames(14);
    EXPECT_FALSE(stats.PaymentDelayPassed());
    world->StepFrames(1);
    EXPECT_TRUE(stats.PaymentDelayPassed()) << "on the 15th frame, not later";

    world->StepSeconds(1.0);
    EXPECT_EQ(stats.SpendMoney(), 1);
    const engine::Ticks secondPayment = stats.PaymentDelayEnd();
    // The clock stood at 60 + 14 + 1 = 75 and then ran another 60 frames, so this coin is spent at
    // frame 135.
    EXPECT_EQ(secondPayment, 135 + 15);
    EXPECT_EQ(stats.MoneyBalance(), 0);

    world->StepSeconds(1.0);
    EXPECT_EQ(stats.SpendMoney(), 0) << "empty balance";
    EXPECT_EQ(stats.MoneyBalance(), 0);
    EXPECT_EQ(stats.PaymentDelayEnd(), secondPayment) << "an empty spend leaves the payment time";

    stats.AddMoney();
    EXPECT_EQ(stats.MoneyBalance(), 1);
    EXPECT_EQ(stats.PaymentDelayEnd(), secondPayment) << "adding does not touch the payment time";
}

TEST_F(PlayerStatsTest, TheBalanceStopsAtTheTopOfItsRange) {
    // One below the top: the first coin reaches the maximum, and the second must be dropped, since
    // overflowing a signed int is undefined.
    bank.SaveMoney(std::numeric_limits<int>::max() - 1);
    PlayerStats stats(settings, bank);
    stats.AddMoney();
    stats.AddMoney();
    EXPECT_EQ(stats.MoneyBalance(), std::numeric_limits<int>::max());
    // A balance at the limit can still be spent, and the dropped coin is not remembered.
    EXPECT_EQ(stats.SpendMoney(), 1);
    EXPECT_EQ(stats.MoneyBalance(), std::numeric_limits<int>::max() - 1);
}
