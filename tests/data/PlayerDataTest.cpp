#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "data/DataManager.h"

namespace {

using Services::Data::DataManager;

class PlayerDataTest : public StoreFixture {
  protected:
    DataManager data;
};

TEST_F(PlayerDataTest, BankGivesTheDefaultUntilABalanceIsStored) {
    EXPECT_EQ(data.Bank.GetAmountMoney(7), 7);
    data.Bank.SaveMoney(0);
    EXPECT_EQ(data.Bank.GetAmountMoney(7), 0);
    EXPECT_EQ(store->GetInt("PlayerBank", -1), 0);
    EXPECT_TRUE(store->HasPendingWrites()) << "SaveMoney alone does not flush";

    data.Bank.SaveMoney(42, /*flush=*/true);
    Crash();
    EXPECT_EQ(DataManager().Bank.GetAmountMoney(7), 42);
}

TEST_F(PlayerDataTest, TutorialFlagsCountOnlyWhenTheyHoldOne) {
    struct Case {
        std::optional<int> stored;
        bool set;
    };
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
    store->DeleteAll();
    data.LevelTutorial.GameTutorialCompleted();
    EXPECT_EQ(store->GetInt("ShowGameTutorial"), 1);
    EXPECT_FALSE(data.LevelTutorial.IsTutorialStarted()) << "the two flags are separate keys";
    data.LevelTutorial.GameTutorialStart();
    EXPECT_EQ(store->GetInt("GameTutorialStarted"), 1);
}

TEST(PlayerDataWithoutStore, ReportsTheMissingStore) {
    engine::PreferenceStore::SetCurrent(nullptr);
    EXPECT_THROW(DataManager().Bank.GetAmountMoney(0), std::logic_error);
}

}  // namespace
