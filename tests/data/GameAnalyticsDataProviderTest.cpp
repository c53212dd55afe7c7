/*
 * Checks how the analytics record travels between AnalyticsData and the JSON text under
 * "AnalyticsGameData". The fixture makes a fresh store current for each test, so the tests can
 * plant or inspect the raw text through it while the provider loads and saves. Text that parses
 * must come back byte for byte after a load and a save; text that does not must give an empty
 * record, one logged error and a copy under a second key.
 */
#include "data/GameAnalyticsDataProvider.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "engine/Log.h"

namespace {

using namespace Services::Data::Player::Analytics;

class GameAnalyticsDataProviderTest : public StoreFixture {
  protected:
    GameAnalyticsDataProvider provider;
};

TEST_F(GameAnalyticsDataProviderTest, EmptyRecordWhenNothingIsStored) {
    AnalyticsData data = provider.Load();
    EXPECT_TRUE(data.OpenedLevels.empty());
    EXPECT_TRUE(data.CompletedLevels.empty());
    EXPECT_TRUE(data.StartLevelAttempts.empty());
    EXPECT_EQ(data.GameplayTime, 0.0f);
    EXPECT_FALSE(store->HasKey("AnalyticsGameData"));
}

TEST_F(GameAnalyticsDataProviderTest, SavedDocumentHasTheMembersInOrderAndReadsBackEqual) {
    // The levels and attempts are deliberately unsorted, so a provider that sorted them would
    // fail. 12.1f has to print as 12.1, not as the longer digits it gets when widened to double.
    AnalyticsData data{{3, 1, 2}, {1}, {{2, 5}, {1, 3}}, 12.1f};
    ASSERT_TRUE(provider.Save(data));
    EXPECT_EQ(store->GetString("AnalyticsGameData"),
              R"({"OpenedLevels":[3,1,2],"CompletedLevels":[1],)"
              R"("StartLevelAttempts":[{"LevelNumber":2,"Count":5},{"LevelNumber":1,"Count":3}],)"
              R"("GameplayTime":12.1})");
    Crash();  // Save flushes
    EXPECT_EQ(provider.Load(), data);

    ASSERT_TRUE(provider.Save({}));
    EXPECT_EQ(store->GetString("AnalyticsGameData"),
              R"({"OpenedLevels":[],"CompletedLevels":[],"StartLevelAttempts":[],"GameplayTime":0.0})");
}

TEST_F(GameAnalyticsDataProviderTest, StoredTextReadsBackAndSavesTheSameText) {
    // The texts cover a negative count, a time in exponent form and both ends of the int range.
    for (
        const char* text :
        {R"({"OpenedLevels":[0,1,2],"CompletedLevels":[0,1],)"
         R"("StartLevelAttempts":[{"LevelNumber":0,"Count":2},{"LevelNumber":1,"Count":-1}],"GameplayTime":12.1})",
         R"({"OpenedLevels":[],"CompletedLevels":[],"StartLevelAttempts":[],"GameplayTime":1e+20})",
         R"({"OpenedLevels":[2147483647],"CompletedLevels":[-2147483648],"StartLevelAttempts":[],)"
         R"("GameplayTime":0.0})"}) {
        SCOPED_TRACE(text);
        store->SetString("AnalyticsGameData", text);
        ASSERT_TRUE(provider.Save(provider.Load()));
        EXPECT_EQ(store->GetString("AnalyticsGameData"), text);
        EXPECT_FALSE(store->HasKey("AnalyticsGameDataCorrupt"));
    }
}

TEST_F(GameAnalyticsDataProviderTest, UnreadableRecordIsKeptAndReadAsEmpty) {
    // One text is cut short, one holds a string where a level number belongs, and one has an
    // attempt without its LevelNumber.
    for (const char* text :
         {R"({"OpenedLevels":[1],"CompletedLevels":[)",
          R"({"OpenedLevels":["1"],"CompletedLevels":[],"StartLevelAttempts":[],"GameplayTime":0})",
          R"({"OpenedLevels":[],"CompletedLevels":[],"StartLevelAttempts":[{"Count":1}],)"
          R"("GameplayTime":0})"}) {
        SCOPED_TRACE(text);
        // Clears the copy kept for the previous text, so the check below can only see this one's.
        store->DeleteAll();
        store->SetString("AnalyticsGameData", text);
        engine::LogCapture cap;
        EXPECT_EQ(provider.Load(), AnalyticsData{});
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "AnalyticsGameData"), 1u);
        EXPECT_EQ(store->GetString("AnalyticsGameDataCorrupt"), text);
    }
}

}  // namespace
