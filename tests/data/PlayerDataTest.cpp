/*
 * Checks the bank balance and the tutorial flags, which DataManager keeps as single preferences
 * rather than as a document. The tests write raw values through the fixture's store and read them
 * through DataManager, or the other way round. Saving and committing are separate steps here: a
 * plain SaveMoney stays pending until the store is saved, and Crash shows what really reached the
 * file.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/DataManager.h"
#include "engine/Log.h"

#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace {

using Services::Data::DataManager;

class PlayerDataTest : public StoreFixture {
  protected:
    DataManager data;
};

TEST_F(PlayerDataTest, BankGivesTheDefaultUntilABalanceIsStored) {
    EXPECT_EQ(data.Bank.GetAmountMoney(7), 7);
    // A stored 0 is a balance like any other, so the default of 7 no longer applies.
    data.Bank.SaveMoney(0);
    EXPECT_EQ(data.Bank.GetAmountMoney(7), 0);
    EXPECT_EQ(store->GetInt("PlayerBank", -1), 0);
    EXPECT_TRUE(store->HasPendingWrites()) << "SaveMoney alone does not flush";

    data.Bank.SaveMoney(42, /*flush=*/true);
    Crash();
    EXPECT_EQ(DataManager().Bank.GetAmountMoney(7), 42);
}

TEST_F(PlayerDataTest, ABalanceThatIsNoIntOrBelowZeroIsKeptUnderItsCorruptKeyAndTheDefaultIsUsed) {
    // Pairs a value planted under "PlayerBank" with the text expected under the corrupt key. The
    // last one, 4294967296, is 2 to the power of 32: cut to 32 bits it would pass as a balance of
    // 0.
    struct Case {
        engine::PreferenceStore::Value stored;
        const char* kept;
    } cases[] = {{-1000, "-1000"},
                 {std::numeric_limits<int>::min(), "-2147483648"},
                 {std::string("lots"), "lots"},
                 {12.5f, "12.5"},
                 {std::string("4294967296"), "4294967296"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        store->DeleteAll();
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Each type has its own setter. The branches must be if constexpr, since a plain
                // if would also have to compile SetInt with a string.
                if constexpr (std::is_same_v<T, int>) store->SetInt("PlayerBank", v);
                if constexpr (std::is_same_v<T, float>) store->SetFloat("PlayerBank", v);
                if constexpr (std::is_same_v<T, std::string>) store->SetString("PlayerBank", v);
            },
            c.stored);
        // The bad balance is committed before it is read, so the save and crash further down test
        // the copy alone.
        ASSERT_TRUE(store->Save());
        engine::LogCapture cap;
        // The second read warns again, hence two warnings, but must not make a second copy.
        EXPECT_EQ(data.Bank.GetAmountMoney(7), 7);
        EXPECT_EQ(data.Bank.GetAmountMoney(7), 7);
        EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "kept under \"PlayerBankCorrupt\""), 2u);
        EXPECT_EQ(store->GetString("PlayerBankCorrupt"), c.kept);
        EXPECT_FALSE(store->HasKey("PlayerBankCorrupt.1")) << "the same value is kept once";
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(Crash().GetString("PlayerBankCorrupt"), c.kept)
            << "the copy is committed with the next save";
    }
    // Another unreadable value later does not replace the kept one.
    store->SetString("PlayerBank", "more");
    // The last case left its copy in the store, so this value has to go under the next free key,
    // the one ending in ".1".
    data.Bank.GetAmountMoney(7);
    EXPECT_EQ(store->GetString("PlayerBankCorrupt"), "4294967296");
    EXPECT_EQ(store->GetString("PlayerBankCorrupt.1"), "more");
}

TEST_F(PlayerDataTest, TutorialFlagsCountOnlyWhenTheyHoldOne) {
    struct Case {
        std::optional<int> stored;
        bool set;
    };
    // Only exactly 1 counts as set; 2 and -1 show that other nonzero values do not.
    for (Case c :
         {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        store->DeleteAll();
        if (c.stored) {
            store->SetInt("ShowGameTutorial", *c.stored);
            store->SetInt("GameTutorialStarted", *c.stored);
        }
        EXPECT_EQ(data.LevelTutorial.IsTutorialCompleted(), c.set);
        EXPECT_EQ(data.LevelTutorial.IsTutorialStarted(), c.set);
    }
    // Removes the -1 left by the last case, so both flags start absent.
    store->DeleteAll();
    data.LevelTutorial.GameTutorialCompleted();
    EXPECT_EQ(store->GetInt("ShowGameTutorial"), 1);
    EXPECT_FALSE(data.LevelTutorial.IsTutorialStarted()) << "the two flags are separate keys";
    data.LevelTutorial.GameTutorialStart();
    EXPECT_EQ(store->GetInt("GameTutorialStarted"), 1);
}

TEST(PlayerDataWithoutStore, ReportsTheMissingStore) {
    // This test uses no fixture, so it clears the current store itself. The throw may come from
    // building the DataManager or from the read, as both are inside the checked expression.
    engine::PreferenceStore::SetCurrent(nullptr);
    EXPECT_THROW(DataManager().Bank.GetAmountMoney(0), std::logic_error);
}

}  // namespace
