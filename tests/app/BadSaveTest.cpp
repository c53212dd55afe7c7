// Bad input against a prepared saved game, through the application itself (headless, on a copy of the
// assets): a configuration that does not load leaves every saved key exactly as it was, and a saved value
// the game cannot read is kept under its "...Corrupt" key with a message, never lost.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "support/AppRun.h"
#include "support/TempDir.h"

using testing_support::ReadFile;
using testing_support::RunSql;
using testing_support::TempDir;
using testing_support::TypedContents;

namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the one occurrence of `from` in `file`; fails the test when it is not there.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    Write(file, text.replace(at, from.size(), to));
}

const std::string BOUGHT_BATHROOM =
    R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":10,"CurrentState":2},{"Level":0,"ID":1,"Price":10,)"
    R"("CurrentState":2},{"Level":0,"ID":2,"Price":20,"CurrentState":1}]}})";

// A player on the second level with money and a bought bathroom slot.
void PrepareSavedGame(const std::filesystem::path& file) {
    RunSql(file,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
           "('int','float','string')), "
           "value);"
           "INSERT INTO prefs VALUES('NextSceneName','int',1),('PlayerBank','int',123),"
           "('SaveRoomDataExist','int',1),('ShowGameTutorial','int',1),('RoomData','string','" +
               BOUGHT_BATHROOM + "')");
}

struct BadInput {
    const char* name;
    // Breaks the copy of the assets (folder) or the saved game (store file).
    std::function<void(const std::filesystem::path& assets, const std::filesystem::path& store)> breakIt;
    const char* message;  // a part of the log that names the problem
    // Empty: the saved game must be exactly as prepared. Otherwise the key that must hold the unreadable
    // value, and that value (type:text).
    const char* keptKey = "";
    const char* keptValue = "";
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

std::filesystem::path Config(const std::filesystem::path& assets) {
    return assets / "config" / "GameProcessConfig.json";
}

class BadSaveTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadSaveTest, IsReportedAndTheSavedGameLosesNothing) {
    const BadInput& c = GetParam();
    TempDir dir;
    const auto assets = dir / "assets", data = dir / "data", store = data / "prefs.sqlite";
    std::filesystem::copy(KG_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data);
    PrepareSavedGame(store);
    const auto before = TypedContents(store);
    c.breakIt(assets, store);
    if (HasFatalFailure()) return;
    const auto broken = TypedContents(store);

    const testing_support::AppRun run =
        testing_support::RunApp(true, "--seconds 2 --assets " + assets.string() + " --data " + data.string());
    const std::string& out = run.out;
    ASSERT_NE(run.status, -1) << out;
    EXPECT_EQ(run.status, 0) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;

    const auto after = TypedContents(store);
    if (*c.keptKey == '\0') {
        EXPECT_EQ(after, before) << out;
    } else {
        ASSERT_TRUE(after.count(c.keptKey)) << out;
        EXPECT_EQ(after.at(c.keptKey), c.keptValue);
        EXPECT_FALSE(broken.count(c.keptKey));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveTest,
    testing::Values(
        // The configuration: the run plays on the built-in defaults and commits nothing, not even the
        // resume point that the level's start stores.
        BadInput{"ConfigurationMissing", [](auto& assets, auto&) { std::filesystem::remove(Config(assets)); },
                 "GameProcessConfig.json not loaded"},
        BadInput{"ConfigurationCutOff",
                 [](auto& assets, auto&) {
                     const std::string text = ReadFile(Config(assets));
                     Write(Config(assets), text.substr(0, text.size() / 2));
                 },
                 "GameProcessConfig.json not loaded"},
        BadInput{"ConfigurationWrongType",
                 [](auto& assets, auto&) {
                     Replace(Config(assets), R"("startMoneyBalance": 20)", R"("startMoneyBalance": "20")");
                 },
                 "startMoneyBalance"},
        BadInput{"ConfigurationNegativePrice",
                 [](auto& assets, auto&) {
                     Replace(Config(assets), R"("_minSlotPrice": )",
                             R"("_minSlotPrice": -)");  // whatever the price
                 },
                 "_minSlotPrice"},
        BadInput{"ConfigurationUnknownTemplate",
                 [](auto& assets, auto&) {
                     Replace(Config(assets), R"("_moneyItenPrefab": "Coin")",
                             R"("_moneyItenPrefab": "NoCoin")");
                 },
                 "NoCoin"},
        // The saved game: the unreadable value is kept, the level plays on from the defaults.
        BadInput{"BalanceStoredAsText",
                 [](auto&, auto& store) {
                     RunSql(store, "UPDATE prefs SET type='string', value='lots' WHERE key='PlayerBank'");
                 },
                 "PlayerBankCorrupt", "PlayerBankCorrupt", "string:lots"},
        BadInput{"BalanceStoredAsFloat",
                 [](auto&, auto& store) {
                     RunSql(store, "UPDATE prefs SET type='float', value=12.5 WHERE key='PlayerBank'");
                 },
                 "PlayerBankCorrupt", "PlayerBankCorrupt", "string:12.5"},
        BadInput{"BalanceBeyondTheIntRange",
                 [](auto&, auto& store) {
                     RunSql(store, "UPDATE prefs SET value=4294967296 WHERE key='PlayerBank'");
                 },
                 "PlayerBankCorrupt", "PlayerBankCorrupt", "string:4294967296"},
        BadInput{
            "BalanceBelowZero",
            [](auto&, auto& store) { RunSql(store, "UPDATE prefs SET value=-1000 WHERE key='PlayerBank'"); },
            "PlayerBankCorrupt", "PlayerBankCorrupt", "string:-1000"},
        BadInput{"RoomDocumentCutOff",
                 [](auto&, auto& store) {
                     RunSql(store, "UPDATE prefs SET value='{\"Slots\":{\"0\":[' WHERE key='RoomData'");
                 },
                 "RoomDataCorrupt", "RoomDataCorrupt", "string:{\"Slots\":{\"0\":["}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
