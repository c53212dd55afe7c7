/*
 * Checks the saved room document: one JSON text under "RoomData" that maps room type numbers to
 * slot records, with the flag "SaveRoomDataExist" beside it. Without the flag, loading gives
 * default records computed from the configured prices; with it, the document must be there and
 * parse. A save merges its rooms into the stored document, so it has to read that document first
 * and fails if it is broken. The tests plant texts directly in the store and use Crash to tell
 * committed writes from pending ones.
 */
#include "data/RoomDataProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "StoreFixture.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "support/ShippedConfig.h"

namespace Services::Data::Player::RoomInfo {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InteractionSlotData. The state is printed as a number, which also works for values without a
// name, such as the 7 used below.
void PrintTo(const InteractionSlotData& r, std::ostream* os) {
    *os << "{Level " << r.Level << ", ID " << r.ID << ", Price " << r.Price << ", State "
        << static_cast<int>(r.CurrentState) << "}";
}
}  // namespace Services::Data::Player::RoomInfo

namespace {

using LevelEnvironment::Room::VisitRoomType;
using Services::Data::Player::RoomDataParseError;
using Services::Data::Player::RoomDataProvider;
using Services::Data::Player::RoomInfo::InteractionSlotData;
using Services::Data::Player::RoomInfo::SlotState;
using Records = std::vector<InteractionSlotData>;

// In the saved text W is 2 and B is 1, as the expected documents below show.
constexpr SlotState W = SlotState::WORK, B = SlotState::CAN_BUY, C = SlotState::CLOSE;

class RoomDataProviderTest : public StoreFixture {
  protected:
    RoomDataProvider provider;
};

// The length of prices is the expected number of records, which can be larger than the count asked
// for.
struct PriceCase {
    int minPrice, multiplier, count;
    std::vector<int> prices;
};

// Slots 0 and 1 cost the minimum price, and slot i from 2 on costs minPrice * multiplier * i. With
// 30 and 2, slot 2 costs 30 * 2 * 2 = 120 and slot 3 costs 180. With 1 << 30 and 2, slot 2 comes
// to 2^32, which wraps to 0, and slot 3 to 6 * 2^30, which wraps to INT_MIN.
TEST_F(RoomDataProviderTest, DefaultRecordsFollowThePriceRule) {
    const PriceCase cases[] = {
        {25, 1, 6, {25, 25, 50, 75, 100, 125}},  // creation values
        {30, 2, 6, {30, 30, 120, 180, 240, 300}},
        {10, 0, 4, {10, 10, 0, 0}},  // slot 1 is at the minimum price whatever the multiplier
        {7, 3, 0, {7, 7}},           // never fewer than two
        {7, 3, 1, {7, 7}},
        {1 << 30, 2, 4, {1 << 30, 1 << 30, 0, INT_MIN}},  // 32-bit wrap-around
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minPrice << " x " << c.multiplier << ", " << c.count);
        provider.SetConfig(c.minPrice, c.multiplier);
        Records records = provider.GetDefaultData(c.count);
        ASSERT_EQ(records.size(), c.prices.size());
        // The first slot starts out working, the second can be bought and the rest are closed.
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
            EXPECT_EQ(records[i], (InteractionSlotData{0, i, c.prices[i], i == 0 ? W : i == 1 ? B : C}));
    }

    // The pinned table the level tests build their expected saves from.
    for (const testing_support::PriceRuleRow& row : testing_support::PRICE_RULE) {
        SCOPED_TRACE(::testing::Message() << row.minSlotPrice << " x " << row.multiplier);
        provider.SetConfig(row.minSlotPrice, row.multiplier);
        const Records records = provider.GetDefaultData(6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(records[i].Price, row.prices[i]);
    }

    provider.SetConfig(30, 2);
    EXPECT_EQ(provider.Load(VisitRoomType::BEDROOM), provider.GetDefaultData(6))
        << "no save: six default records";
    // The tutorial gets a single slot at the minimum price, and unlike slot 0 of a normal room it
    // is still to be bought.
    EXPECT_EQ(provider.LoadTutorData(), (Records{{0, 0, 30, B}}));
}

TEST_F(RoomDataProviderTest, DocumentIsCompactOrderedAndMerged) {
    // The second save replaces the bathroom's whole list, leaves the dining room alone and appends
    // the bedroom. The keys therefore stay in the order first stored, 2, 0, 3, and not in numeric
    // order. An empty list is still written as a key.
    provider.Save({{VisitRoomType::DINING_ROOM, {{0, 0, 25, W}, {1, 1, 40, B}}},
                   {VisitRoomType::BATHROOM, {{0, 0, 25, W}}}});
    provider.Save({{VisitRoomType::BATHROOM, {{0, 0, 25, W}, {0, 1, 25, W}, {0, 2, 50, B}}},
                   {VisitRoomType::BEDROOM, {}}});
    EXPECT_EQ(
        store->GetString("RoomData"),
        R"({"Slots":{"2":[{"Level":0,"ID":0,"Price":25,"CurrentState":2},)"
        R"({"Level":1,"ID":1,"Price":40,"CurrentState":1}],)"
        R"("0":[{"Level":0,"ID":0,"Price":25,"CurrentState":2},{"Level":0,"ID":1,"Price":25,"CurrentState":2},)"
        R"({"Level":0,"ID":2,"Price":50,"CurrentState":1}],)"
        R"("3":[]}})");
    EXPECT_EQ(store->GetInt("SaveRoomDataExist"), 1);
}

TEST_F(RoomDataProviderTest, LoadReturnsStoredRecordsUnchecked) {
    // The level is 3 in one record, the ID does not match its position in the other, and the price
    // is negative and the state unnamed.
    const Records odd = {{3, 0, 0, W}, {0, 7, -5, static_cast<SlotState>(7)}};  // values are not validated
    provider.Save({{VisitRoomType::PLAYGROUND, odd}});
    EXPECT_EQ(provider.Load(VisitRoomType::PLAYGROUND), odd);

    provider.SetConfig(30, 2);
    EXPECT_EQ(provider.Load(VisitRoomType::DINING_ROOM), provider.GetDefaultData(6))
        << "a room type the save does not hold starts from the default records";
}

TEST_F(RoomDataProviderTest, FlagLandsInTheSameCommitAsTheDocument) {
    const Records bought = {{0, 0, 25, W}, {0, 1, 25, W}, {0, 2, 50, B}};

    // A crash right after the flushing save keeps the purchases.
    provider.Save({{VisitRoomType::BATHROOM, bought}});
    Crash();
    EXPECT_EQ(provider.Load(VisitRoomType::BATHROOM), bought);

    // The teardown save writes rooms, flag and balance unflushed; a crash before the store's Save loses all
    // of them together, and the store's Save commits all of them together.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "crashed");
        Services::Data::DataManager data;
        // The save at the top of this test was committed, so the deletion must be committed too.
        // Otherwise the crashed pass would find the old document in the file again.
        store->DeleteAll();
        ASSERT_TRUE(store->Save());
        // With flush off, the document and its flag stay pending, and so does the balance after
        // it. Nothing may reach the file until the store's own Save.
        data.RoomDataProvider.Save({{VisitRoomType::BATHROOM, bought}}, /*flush=*/false);
        data.Bank.SaveMoney(99);
        if (commit) {
            ASSERT_TRUE(store->Save());
        }
        Crash();
        // All three checks follow commit, so a flag without its document, or rooms without the
        // balance, fails in either pass.
        EXPECT_EQ(store->HasKey("SaveRoomDataExist"), commit);
        EXPECT_EQ(store->HasKey("RoomData"), commit);
        EXPECT_EQ(data.Bank.GetAmountMoney(-1), commit ? 99 : -1);
    }
}

TEST_F(RoomDataProviderTest, MissingDocumentWithTheFlagSetFailsWithTheNotFoundError) {
    // The flag alone promises a document, so Load must not fall back to default records as it does
    // when the flag is absent.
    store->SetInt("SaveRoomDataExist", 1);
    try {
        provider.Load(VisitRoomType::BATHROOM);
        FAIL() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Type LevelEnvironment.Room.VisitRoomType not found!!!");
    }
    // A save starts a new document.
    provider.Save({{VisitRoomType::BEDROOM, {{0, 0, 1, W}}}});
    EXPECT_EQ(provider.Load(VisitRoomType::BEDROOM), (Records{{0, 0, 1, W}}));
}

TEST_F(RoomDataProviderTest, ADocumentChangedUnderTheProviderIsReadAgain) {
    // The provider keeps what it read; another writer of the key (or another store) must still be seen.
    provider.Save({{VisitRoomType::BATHROOM, {{0, 0, 1, W}}}});
    EXPECT_EQ(provider.Load(VisitRoomType::BATHROOM), (Records{{0, 0, 1, W}}));
    // Written past the provider, with the price changed from 1 to 2 and the state from W to B, so
    // an answer from the kept copy would show.
    store->SetString("RoomData", R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":2,"CurrentState":1}]}})");
    EXPECT_EQ(provider.Load(VisitRoomType::BATHROOM), (Records{{0, 0, 2, B}}));
    provider.Save({{VisitRoomType::BEDROOM, {{0, 0, 3, W}}}});
    EXPECT_EQ(provider.Load(VisitRoomType::BATHROOM), (Records{{0, 0, 2, B}})) << "merged into the new text";
    store->SetString("RoomData", "{");
    EXPECT_THROW(provider.Load(VisitRoomType::BEDROOM), RoomDataParseError);
    // The flag from the earlier saves is still set, so the missing document is an error and not a
    // fresh start.
    store->DeleteKey("RoomData");
    EXPECT_THROW(provider.Load(VisitRoomType::BEDROOM), std::invalid_argument);
    provider.Save({{VisitRoomType::BEDROOM, {{0, 0, 4, W}}}});  // a new document, flushed
    // The crash also swaps in another store object. The bathroom was only in the deleted document,
    // so it is back to default records afterwards.
    Crash();
    EXPECT_EQ(provider.Load(VisitRoomType::BEDROOM), (Records{{0, 0, 4, W}}));
    EXPECT_EQ(provider.Load(VisitRoomType::BATHROOM), provider.GetDefaultData(6));
}

TEST_F(RoomDataProviderTest, UnparsableDocumentIsKeptAndNothingIsWritten) {
    // Besides the empty and the cut text, these are an array for Slots, a room key that is no
    // number, one past 255, a missing state, a price given as a string, a price one above the int
    // range and a negative state.
    const char* broken[] = {
        "",
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":25,"CurrentState":2}]})",  // cut short
        R"({"Slots":[]})",
        R"({"Slots":{"bath":[]}})",
        R"({"Slots":{"256":[]}})",
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":25}]}})",
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":"25","CurrentState":2}]}})",
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":2147483648,"CurrentState":2}]}})",
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":25,"CurrentState":-1}]}})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        store->DeleteAll();
        store->SetInt("SaveRoomDataExist", 1);
        store->SetString("RoomData", text);
        ASSERT_TRUE(store->Save());

        engine::LogCapture cap;
        EXPECT_THROW(provider.Load(VisitRoomType::BATHROOM), RoomDataParseError);
        // Saving must fail as well: it cannot merge into a text it cannot read, and writing a new
        // document would lose the other rooms. Each of the two calls logs its own error.
        EXPECT_THROW(provider.Save({{VisitRoomType::BATHROOM, {}}}), RoomDataParseError);
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "RoomDataCorrupt"), 2u);
        EXPECT_EQ(store->GetString("RoomData"), text);
        EXPECT_EQ(store->GetString("RoomDataCorrupt"), text);
        EXPECT_FALSE(store->HasKey("RoomDataCorrupt.1")) << "the same text is kept once";
    }

    // A different broken text does not replace the kept one.
    store->SetString("RoomData", "{");
    // The function is static and works on the current store. It returns the key that holds the
    // copy, here the second one, because the loop's last text still occupies the first.
    EXPECT_EQ(RoomDataProvider::PreserveCorruptDocument(), "RoomDataCorrupt.1");
    EXPECT_EQ(store->GetString("RoomDataCorrupt"), broken[std::size(broken) - 1]);
    EXPECT_EQ(store->GetString("RoomDataCorrupt.1"), "{");
}

}  // namespace

namespace {

// The path is built from this source file's own location, so the working directory does not
// matter. Binary mode keeps the bytes as they are for the exact comparison. A file that cannot be
// opened gives an empty string, which the caller checks for.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Texts as the game writes them: the fixture is the document of a real run (the tutorial, then a level bought
// into), the others the forms a save can also take (room types in the order first stored, states and prices
// outside the usual ones).
TEST_F(RoomDataProviderTest, StoredTextReadsBackAndSavesTheSameText) {
    const std::string fixture = ReadFixture("RoomData.json");
    ASSERT_FALSE(fixture.empty());
    const std::string texts[] = {
        fixture,
        R"({"Slots":{"3":[{"Level":0,"ID":0,"Price":7,"CurrentState":2}],"0":[]}})",
        R"({"Slots":{"255":[{"Level":-1,"ID":2147483647,"Price":-2147483648,"CurrentState":255}]}})",
        R"({"Slots":{}})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        store->DeleteAll();
        store->SetInt("SaveRoomDataExist", 1);
        store->SetString("RoomData", text);
        // A new provider for each text, so nothing kept from the previous one can help.
        RoomDataProvider fresh;
        Services::Data::Player::RoomSlotData rooms;
        // Loads only the types whose quoted key occurs in the text. Loading an absent one would
        // return default records, and saving those would add a room the text never had. The field
        // values are unquoted numbers, so they cannot match by mistake.
        for (int type = 0; type < 256; ++type)
            if (text.find("\"" + std::to_string(type) + "\":") != std::string::npos)
                rooms.emplace_back(static_cast<VisitRoomType>(type),
                                   fresh.Load(static_cast<VisitRoomType>(type)));
        // Saving every room back as read, in another order, writes the very same text.
        std::reverse(rooms.begin(), rooms.end());
        // The rooms arrive reversed, so equal text shows that the order comes from the stored
        // document and not from the caller.
        ASSERT_TRUE(fresh.Save(rooms));
        EXPECT_EQ(store->GetString("RoomData"), text);
    }
    // Spot checks of what the fixture holds.
    store->SetString("RoomData", fixture);
    RoomDataProvider fresh;
    // In both records the price is 3 times the ID, as the price rule gives from slot 2 on.
    EXPECT_EQ(fresh.Load(VisitRoomType::DINING_ROOM)[3], (InteractionSlotData{0, 3, 9, B}));
    EXPECT_EQ(fresh.Load(VisitRoomType::BATHROOM)[5], (InteractionSlotData{0, 5, 15, C}));
}

// Where a document breaks is said as a JSON pointer into it.
TEST_F(RoomDataProviderTest, UnparsableDocumentNamesWhereAsAJsonPointer) {
    // The path is compared whole, the message only in part.
    struct Case {
        const char* text;
        const char* path;
        const char* message;  // part of it
    };
    // In "/Slots/0/1/CurrentState" the 0 is the room key and the 1 the index of the record in its
    // list. In the text with "bath", room 1 is valid, so only the bad key may be named.
    const Case cases[] = {
        {R"({"Rooms":{}})", "/Rooms", "unknown field"},
        {R"({})", "/Slots", "the field is missing"},
        {R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":25,"CurrentState":2},{"Level":0,"ID":1,"Price":25}]}})",
         "/Slots/0/1/CurrentState", "the field is missing"},
        {R"({"Slots":{"1":[],"bath":[]}})", "/Slots/bath",
         "a room type must be a decimal number from 0 to 255"},
        {R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":2147483648,"CurrentState":2}]}})", "/Slots/0/0/Price",
         "does not fit"},
        {R"({"Slots":{"0":"six slots"}})", "/Slots/0", "expected an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store->DeleteAll();
        store->SetInt("SaveRoomDataExist", 1);
        store->SetString("RoomData", c.text);
        engine::LogCapture cap;
        try {
            provider.Load(VisitRoomType::BATHROOM);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const RoomDataParseError& e) {
            // For a saved document the file name in the error is the preference key.
            EXPECT_EQ(e.Error().file, "RoomData");
            EXPECT_EQ(e.Error().path, c.path);
            EXPECT_NE(e.Error().message.find(c.message), std::string::npos) << e.Error().message;
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // check; the rest of the text is left open.
            EXPECT_EQ(
                std::string(e.what()).rfind("the saved room document under \"RoomData\" does not parse: ", 0),
                0u)
                << e.what();
        }
    }
}

}  // namespace
