/*
 * Checks how the game configuration is read from JSON, written back and refused when it is wrong.
 * Valid input comes from the shipped asset or a minimal text, and the results are compared by
 * value, or by address where records are shared. Bad input is mostly made by editing a fresh copy
 * of the asset, turning it back into text and parsing that, so each error can be traced to one
 * edit. The checks therefore lean on the asset's content: its task order, its template names and
 * its ChildMoving record.
 */
#include "settings/GameProcessConfigLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Services::Data::GameSettings;
using LevelEnvironment::Room::VisitRoomType;
using json = nlohmann::json;

namespace {

const std::string ASSET = std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json";

// Parses the file anew on each call, so a caller may change its copy without touching another
// case. An unreadable file makes the parser throw, which fails the calling test.
json ReadAsset() {
    std::ifstream in(ASSET);
    return json::parse(in);
}

// Which component each template of the game's content carries.
bool FakeCatalogue(std::string_view name, std::string_view component) {
    // The transparent comparator std::less<> lets find take the string_view as it is, without
    // building a std::string first.
    static const std::map<std::string, std::string, std::less<>> catalogue = {
        {"ChildBoy", "ChildController"},
        {"ChildGirl", "ChildController"},
        {"ParentMother", "ParentController"},
        {"ParentFather", "ParentController"},
        {"FoodChicken", "FoodItem"},
        {"FoodBurger", "FoodItem"},
        {"Coin", "MoneyItem"},
        {"Helper", "HelperController"},
    };
    auto it = catalogue.find(name);
    // A name that is not listed and a name listed with another component both give false, so the
    // caller cannot tell the two apart.
    return it != catalogue.end() && it->second == component;
}

}  // namespace

// A configuration made in code is made of its parts' own creation values; the designer-set lists start
// empty.
TEST(GameProcessConfig, RecordsMadeWithoutDesignerValuesAreMadeOfTheirPartsCreationValues) {
    const MovingSettings moving;
    const ReceptionAreaSettings reception;
    const GameProcessConfig config;
    EXPECT_EQ(config.ReceptionSettings(), reception);
    EXPECT_EQ(config.PlayerSettings().MovingSettings(), moving);
    EXPECT_EQ(config.CharacterSettings().ChildrenSettings().Moving(), moving);
    EXPECT_TRUE(config.CharacterSettings().ChildPrefabs().empty());  // designer-set: empty until given
    // Zero is only the creation value: a document must give a capacity of at least 1, as the
    // "capacity left out" case below shows.
    EXPECT_EQ(config.PlayerSettings().StatsSettings().MaxHandCapacity(), 0);
    EXPECT_FALSE(config.IsShowTutorial());
}

// The text gives little more than what the parser insists on: both capacities, one template of
// each required kind and a task list ending with EXIT. A new required field has to be added here
// too, or the parse fails before anything is compared.
TEST(GameProcessConfig, FieldsLeftOutOfTheDocumentKeepTheirCreationValues) {
    auto result = ParseGameProcessConfig(R"({"GameProcessConfig": {
        "playerSettings": {"_statsSettings": {"_maxHandCapacity": 2, "_maxChildrenCapacity": 3}},
        "characterSettings": {"_parentPrefabs": ["P"], "_childPrefabs": ["C"],
                              "_childValueTasks": [{"_roomType": "EXIT"}]},
        "_foodDistributionSettings": {"_foodPrefabs": ["F"]},
        "_gameItemSettings": {"_moneyItenPrefab": "M"}}})",
                                         "minimal.json");
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    const GameProcessConfig& c = result.Value();
    EXPECT_EQ(c.ControlTimeScale(), 0.2f);
    EXPECT_EQ(c.ReceptionSettings(), ReceptionAreaSettings());
    EXPECT_EQ(c.PlayerSettings().MovingSettings(), MovingSettings());
    EXPECT_EQ(c.CharacterSettings().ParentSettings().Moving(), MovingSettings());
    // The win effect may be left out and then reads as none, unlike the money template, which is
    // required.
    EXPECT_TRUE(c.VfxSettings().WinVfxPrefab().IsNone());
    // The task gives no _maxProgress, so it reads as 0. That is accepted for EXIT, while the same
    // 0 on the asset's second task, PLAYGROUND, is an error in the broken cases.
    EXPECT_EQ(c.CharacterSettings().ChildrenTasks(), (std::vector<ChildValueTask>{{VisitRoomType::EXIT, 0}}));
}

// Ties the asset to what the level and the tutorial expect of it, so a change of its rooms, prices
// or reception values may have to be made here as well.
TEST(GameProcessConfig, TheGameAssetLoadsCleanlyAndFitsTheLevelAndTutorial) {
    auto result = LoadGameProcessConfig(ASSET, FakeCatalogue);
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    const GameProcessConfig& c = result.Value();

    // The children visit the rooms in the order the level lays them out, then go home.
    std::vector<VisitRoomType> rooms;
    // Only the room types are collected: the progress values can be tuned in the asset without
    // breaking the comparison.
    for (const auto& task : c.CharacterSettings().ChildrenTasks()) rooms.push_back(task.RoomType());
    EXPECT_EQ(rooms, (std::vector<VisitRoomType>{VisitRoomType::BATHROOM, VisitRoomType::PLAYGROUND,
                                                 VisitRoomType::DINING_ROOM, VisitRoomType::BEDROOM,
                                                 VisitRoomType::EXIT}));
    // The tutorial hands out 100 coins and has the player buy one slot in each of the four rooms.
    EXPECT_LE(4 * c.SlotPriceSettings().MinSlotPrice(), 100);
    EXPECT_EQ(c.ReceptionSettings(), ReceptionAreaSettings());  // the creation values are kept
    EXPECT_EQ(c.ControlTimeScale(), 0.2f);
}

// Equality cannot show sharing, since two separate records may hold the same numbers, so this test
// compares addresses as well as values.
TEST(GameProcessConfig, SettingsNamingOneSharedMovingRecordShareIt) {
    json doc = ReadAsset();
    // A string in place of a record is looked up by name in the document's top-level
    // MovingSettings object. The children's settings already use ChildMoving, so both now point at
    // one record.
    doc["GameProcessConfig"]["characterSettings"]["_parentSettings"]["_moving"] = "ChildMoving";
    // These numbers must equal the asset's ChildMoving record, speed 3 and rotation speed 360, or
    // the equality check further down fails. When that record is tuned, change them too.
    doc["GameProcessConfig"]["playerSettings"]["_movingSettings"] = {{"_speed", 3.0},
                                                                     {"_rotationSpeed", 360.0}};
    auto result = ParseGameProcessConfig(doc.dump(), "shared.json");
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    const auto& characters = result.Value().CharacterSettings();
    EXPECT_EQ(&characters.ParentSettings().Moving(), &characters.ChildrenSettings().Moving());
    // An inline record with equal values is a record of its own.
    EXPECT_EQ(result.Value().PlayerSettings().MovingSettings(), characters.ChildrenSettings().Moving());
    // Equal content must not be merged into one record: only a name makes settings share.
    EXPECT_NE(&result.Value().PlayerSettings().MovingSettings(), &characters.ChildrenSettings().Moving());
    // Copies of a value record keep sharing the movement record.
    CharacterSettings::Children copy = characters.ChildrenSettings();
    EXPECT_EQ(&copy.Moving(), &characters.ChildrenSettings().Moving());
}

// A field that the writer forgets would come back with its creation value, or be reported as
// missing. The comparison notices the first only where the asset's value differs from the creation
// value.
TEST(GameProcessConfig, WrittenDocumentReadsBackEqual) {
    auto asset = LoadGameProcessConfig(ASSET);
    ASSERT_TRUE(asset.Ok()) << asset.ErrorText();
    auto again = ParseGameProcessConfig(ToJson(asset.Value()).dump(2), "written.json");
    ASSERT_TRUE(again.Ok()) << again.ErrorText();
    EXPECT_EQ(again.Value(), asset.Value());
}

namespace {

// One way to spoil the asset, with the complete list of errors it must cause. The list is compared
// by index, so its rows stand in the order in which the parser reports them.
struct BrokenCase {
    const char* name;
    std::function<void(json&)> breakIt;                         // applied to the game asset
    std::vector<std::pair<std::string, std::string>> expected;  // (JSON pointer, part of the reason)
};

// Returns a reference into the document, so an edit made through it changes the caller's copy. The
// library's operator[] adds an absent key as null instead of failing, so a misspelt key in an edit
// creates a new field.
json& Config(json& doc) {
    return doc["GameProcessConfig"];
}
json& Tasks(json& doc) {
    return Config(doc)["characterSettings"]["_childValueTasks"];
}
// Each inner pair begins with a string, which makes the library build an object here and not a
// list of lists.
json Task(const char* room, int progress) {
    return {{"_roomType", room}, {"_maxProgress", progress}};
}

// These paths are built at start-up in the order they are written. TASKS is made from CHARS and
// must stay below it.
const std::string CHARS = "/GameProcessConfig/characterSettings";
const std::string STATS = "/GameProcessConfig/playerSettings/_statsSettings";
const std::string TASKS = CHARS + "/_childValueTasks";

}  // namespace

// Positions in the cases count from 0 in the asset's five tasks. Erasing task 4, EXIT, leaves
// BEDROOM at 3 as the last one, and putting BATHROOM at 2 repeats task 0.
TEST(GameProcessConfig, BrokenDocumentsNameTheFilePathAndReason) {
    const std::vector<BrokenCase> cases = {
        {"root not an object", [](json& d) { d = json::array(); }, {{"", "expected an object"}}},
        {"no configuration",
         [](json& d) { d.erase("GameProcessConfig"); },
         {{"/GameProcessConfig", "missing"}}},
        {"misspelt field",
         [](json& d) { Config(d)["_isShowDebugUi"] = true; },
         {{"/GameProcessConfig/_isShowDebugUi", "unknown field"}}},
        {"record not an object",
         [](json& d) { Config(d)["_receptionSettings"] = 5; },
         {{"/GameProcessConfig/_receptionSettings", "expected a record"}}},
        {"no child template",
         [](json& d) { Config(d)["characterSettings"]["_childPrefabs"] = json::array(); },
         {{CHARS + "/_childPrefabs", "at least one child template"}}},
        {"no parent template",
         [](json& d) { Config(d)["characterSettings"].erase("_parentPrefabs"); },
         {{CHARS + "/_parentPrefabs", "at least one parent template"}}},
        {"no food template",
         [](json& d) { Config(d)["_foodDistributionSettings"]["_foodPrefabs"] = json::array(); },
         {{"/GameProcessConfig/_foodDistributionSettings/_foodPrefabs", "at least one food template"}}},
        {"no money template",
         [](json& d) { Config(d)["_gameItemSettings"]["_moneyItenPrefab"] = ""; },
         {{"/GameProcessConfig/_gameItemSettings/_moneyItenPrefab", "money template is required"}}},
        {"template not a name",
         [](json& d) { Config(d)["characterSettings"]["_childPrefabs"][1] = 3; },
         {{CHARS + "/_childPrefabs/1", "expected a template name"}}},
        {"no tasks", [](json& d) { Tasks(d) = json::array(); }, {{TASKS, "task list is empty"}}},
        {"tasks not ending with EXIT",
         [](json& d) { Tasks(d).erase(4); },
         {{TASKS + "/3/_roomType", "last task must be EXIT, got BEDROOM"}}},
        {"EXIT in the middle",
         [](json& d) {
             // Two rules fail at once: EXIT at index 1 is not last, and BEDROOM at index 2 is last
             // without being EXIT. Both must be reported, so the parser may not stop at the first.
             Tasks(d) = {Task("BATHROOM", 5), Task("EXIT", 1), Task("BEDROOM", 5)};
         },
         {{TASKS + "/1/_roomType", "EXIT must be the last task"},
          {TASKS + "/2/_roomType", "last task must be EXIT"}}},
        {"room visited twice",
         [](json& d) { Tasks(d)[2] = Task("BATHROOM", 5); },
         {{TASKS + "/2/_roomType", "BATHROOM is already task 0"}}},
        {"unknown room",
         [](json& d) { Tasks(d)[0]["_roomType"] = "KITCHEN"; },
         {{TASKS + "/0/_roomType", "expected a room type"}}},
        {"task that never completes",
         [](json& d) { Tasks(d)[1]["_maxProgress"] = 0; },
         {{TASKS + "/1/_maxProgress", "must be at least 1, got 0"}}},
        {"negative delay",
         [](json& d) { Config(d)["playerSettings"]["_statsSettings"]["_paymentDelay"] = -0.1; },
         {{STATS + "/_paymentDelay", "must not be negative"}}},
        {"delays beyond a game day",
         [](json& d) {
             // Three edits in one case show that errors in different records are gathered in a
             // single pass. The expected rows follow the order of reporting, not the order of
             // these edits.
             Config(d)["characterSettings"]["_childrenSettings"]["_emotionWaitTime"] = 3e6;
             // Just over the limit of 86400, which is 24 * 60 * 60, so a check that dropped the
             // fraction would let it through.
             Config(d)["_foodDistributionSettings"]["_spawnDelay"] = 86400.5;
             Config(d)["_receptionSettings"]["_nextRequestTime"] = 1e30;
         },
         {{"/GameProcessConfig/_foodDistributionSettings/_spawnDelay", "must be at most 86400"},
          {"/GameProcessConfig/_receptionSettings/_nextRequestTime", "must be at most 86400"},
          {"/GameProcessConfig/characterSettings/_childrenSettings/_emotionWaitTime",
           "must be at most 86400"}}},
        {"no hand capacity",
         [](json& d) { Config(d)["playerSettings"]["_statsSettings"]["_maxHandCapacity"] = 0; },
         {{STATS + "/_maxHandCapacity", "must be at least 1"}}},
        {"capacity left out",
         [](json& d) { Config(d)["playerSettings"]["_statsSettings"].erase("_maxChildrenCapacity"); },
         {{STATS + "/_maxChildrenCapacity", "must be at least 1, got 0 (field missing)"}}},
        {"negative price",
         [](json& d) { Config(d)["_slotPriceSettings"]["_minSlotPrice"] = -5; },
         {{"/GameProcessConfig/_slotPriceSettings/_minSlotPrice", "must not be negative"}}},
        {"price rule overflow",
         [](json& d) { Config(d)["_slotPriceSettings"]["_minSlotPrice"] = 1000000000; },
         {{"/GameProcessConfig/_slotPriceSettings", "overflows"}}},
        {"fraction for a count",
         [](json& d) { Config(d)["_receptionSettings"]["_maxChildrenCount"] = 2.5; },
         {{"/GameProcessConfig/_receptionSettings/_maxChildrenCount", "expected a whole number, got 2.5"}}},
        {"count beyond 32 bits",
         [](json& d) { Config(d)["_receptionSettings"]["_maxChildrenCount"] = 10000000000LL; },
         {{"/GameProcessConfig/_receptionSettings/_maxChildrenCount", "does not fit a 32-bit integer"}}},
        {"zero check period",
         [](json& d) { Config(d)["_receptionSettings"]["_nextRequestTime"] = 0; },
         {{"/GameProcessConfig/_receptionSettings/_nextRequestTime", "must be greater than 0"}}},
        {"text for a number",
         [](json& d) { Config(d)["_foodDistributionSettings"]["_spawnDelay"] = "3"; },
         {{"/GameProcessConfig/_foodDistributionSettings/_spawnDelay", "expected a number, got a string"}}},
        {"float out of range",
         [](json& d) { Config(d)["_controlTimeScale"] = 1e39; },
         {{"/GameProcessConfig/_controlTimeScale", "number out of range"}}},
        {"text for a flag",
         [](json& d) { Config(d)["_isShowTutorial"] = "yes"; },
         {{"/GameProcessConfig/_isShowTutorial", "expected true or false"}}},
        {"standing speed",
         [](json& d) { d["MovingSettings"]["ChildMoving"]["_speed"] = 0; },
         {{"/MovingSettings/ChildMoving/_speed", "must be greater than 0"}}},
        {"unknown moving record",
         [](json& d) { Config(d)["characterSettings"]["_childrenSettings"]["_moving"] = "Kid"; },
         {{CHARS + "/_childrenSettings/_moving", "no shared MovingSettings record named \"Kid\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps one case's damage out of the next.
        json doc = ReadAsset();
        c.breakIt(doc);
        auto result = ParseGameProcessConfig(doc.dump(), "broken.json");
        ASSERT_FALSE(result.Ok());
        // The exact count catches follow-on errors that a single edit should not cause, and it
        // keeps the index in the loop below within the list. As an ASSERT it ends the whole test,
        // so later cases do not run after a mismatch.
        ASSERT_EQ(result.Errors().size(), c.expected.size()) << result.ErrorText();
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const engine::LoadError& e = result.Errors()[i];
            EXPECT_EQ(e.file, "broken.json");
            EXPECT_EQ(e.path, c.expected[i].first) << e.ToString();
            // Only part of the message is compared, so its wording can grow around the expected
            // words, whereas the path above must match in full.
            EXPECT_NE(e.message.find(c.expected[i].second), std::string::npos) << e.ToString();
        }
    }
}

// These inputs have to be written as text: a json value cannot hold the same key twice, nor be cut
// short. An empty path stands for the document as a whole. In the first case the text is 23
// characters long, so the parser meets its end at column 24.
TEST(GameProcessConfig, TextThatIsNotAConfigurationDocument) {
    const std::vector<std::tuple<const char*, std::string, std::string, std::string>> cases = {
        // name, text, JSON pointer, part of the reason
        {"cut short", R"({"GameProcessConfig": {)", "", "invalid JSON: parse error at line 1, column 24"},
        {"empty", "", "", "invalid JSON"},
        {"key given twice",
         R"({"GameProcessConfig": {"_slotPriceSettings": {"_minSlotPrice": 1, "_minSlotPrice": 2}}})",
         "/GameProcessConfig/_slotPriceSettings/_minSlotPrice", "key given twice"},
        {"key twice inside a list",
         R"({"GameProcessConfig": {"characterSettings": {"_childValueTasks": [{}, {"_roomType": 1, "_roomType": 2}]}}})",
         "/GameProcessConfig/characterSettings/_childValueTasks/1/_roomType", "key given twice"},
    };
    for (const auto& [name, text, path, reason] : cases) {
        SCOPED_TRACE(name);
        auto result = ParseGameProcessConfig(text, "text.json");
        // The texts with a repeated key also lack the required templates, yet one error is
        // expected: a repeated key is reported alone, without the complaints about the content.
        ASSERT_EQ(result.Errors().size(), 1u) << result.ErrorText();
        EXPECT_EQ(result.Errors()[0].path, path);
        EXPECT_NE(result.Errors()[0].message.find(reason), std::string::npos) << result.ErrorText();
    }
}

TEST(GameProcessConfig, FileErrorsNameTheFile) {
    auto missing = LoadGameProcessConfig("/nonexistent/GameProcessConfig.json");
    ASSERT_EQ(missing.Errors().size(), 1u);
    // With no path inside the document to report, the text is just the file, a colon and the
    // reason.
    EXPECT_EQ(missing.Errors()[0].ToString(), "/nonexistent/GameProcessConfig.json: file not found");

    // A folder exists but cannot be parsed, so it needs a reason of its own, apart from "file not
    // found".
    auto folder = LoadGameProcessConfig(KG_ASSET_DIR);
    ASSERT_EQ(folder.Errors().size(), 1u);
    EXPECT_EQ(folder.Errors()[0].message, "not a regular file");

    auto file = std::filesystem::temp_directory_path() / "kg_config_test_broken.json";
    {
        // The inner block closes the stream, which writes the text out before the loader opens the
        // file.
        std::ofstream out(file);
        out << R"({"GameProcessConfig": {"_isShowTutorial": 1}})";
    }
    auto broken = LoadGameProcessConfig(file);
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the file
    // would stay behind.
    std::filesystem::remove(file);
    ASSERT_FALSE(broken.Ok());
    // Errors in the content must carry the path given to the loader, just as the text parser
    // reports the name it is handed.
    EXPECT_EQ(broken.Errors()[0].file, file.string());
}

// A recording callback stands in for the catalogue, showing both what the loader asks and what it
// does with a refusal.
TEST(GameProcessConfig, TemplateCheckAsksForEachTemplatesComponentAndNamesTheMisfit) {
    std::set<std::pair<std::string, std::string>> asked;
    auto result = LoadGameProcessConfig(ASSET, [&](std::string_view name, std::string_view component) {
        // The set holds std::string copies, so nothing here depends on how long the views passed
        // in stay valid.
        asked.emplace(name, component);
        return name != "ChildGirl";  // say this one lacks its component
    });
    // Being a set, it ignores the order of the questions and any repeats. A template added to the
    // asset must be added here and to FakeCatalogue. All eight pairs are expected although one is
    // refused, so a misfit does not end the check.
    EXPECT_EQ(asked, (std::set<std::pair<std::string, std::string>>{
                         {"ParentMother", "ParentController"},
                         {"ParentFather", "ParentController"},
                         {"ChildBoy", "ChildController"},
                         {"ChildGirl", "ChildController"},
                         {"FoodChicken", "FoodItem"},
                         {"FoodBurger", "FoodItem"},
                         {"Coin", "MoneyItem"},
                         {"Helper", "HelperController"},
                     }));
    ASSERT_EQ(result.Errors().size(), 1u);
    // ChildGirl is the second child template, hence index 1: the error points at the entry in the
    // list, not at the list.
    EXPECT_EQ(result.Errors()[0].path, "/GameProcessConfig/characterSettings/_childPrefabs/1");
    EXPECT_EQ(result.Errors()[0].message,
              "template \"ChildGirl\" does not exist or carries no ChildController component");
}
