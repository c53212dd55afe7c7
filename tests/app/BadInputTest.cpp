// Hostile input to the game executable: each case breaks one file of a copy of the assets (or the saved
// game, or a flag) and runs the headless game on a copy of a prepared saved game. Every case must end
// normally with a clear error naming the file, the JSON path and the reason, and leave the saved game as
// it was (the unreadable room document is kept under its corrupt key). A run that cannot go on (a scene
// that does not load, a save that fails) exits with 1 and its error as the last line; a flag or path that
// cannot serve is refused with 2 before the run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/AppRun.h"
#include "support/TempDir.h"

using nlohmann::ordered_json;
using testing_support::AppRun;
using testing_support::Contents;
using testing_support::RunApp;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

void SetString(const fs::path& file, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, 'string', ?)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A saved game of a player who has done the tutorial, so the router sends every run to the stored level.
void ReturningPlayer(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
                           "('int','float','string')), value);"
                           "INSERT INTO prefs VALUES('ShowGameTutorial','int',1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A document of the assets copy, changed by `edit` and written back; MARK in the written text becomes
// `raw`, for values no JSON library writes (1e400).
constexpr const char* MARK = "\"@raw@\"";
void Edit(const fs::path& file, const std::function<void(ordered_json&)>& edit, const std::string& raw = "") {
    ordered_json doc = ordered_json::parse(testing_support::ReadFile(file));
    edit(doc);
    std::string text = doc.dump();
    if (const auto at = text.find(MARK); at != std::string::npos)
        text.replace(at, std::string(MARK).size(), raw);
    std::ofstream(file, std::ios::binary) << text;
}

// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}
std::string NestedArrays(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

struct Case {
    const char* name;
    std::function<void(const fs::path& assets, const fs::path& store)> breakIt;
    std::string args;      // extra flags
    int status;            // expected exit status
    std::string expected;  // part of the output
};

}  // namespace

TEST(BadInput, EveryBrokenInputIsAClearErrorAndLeavesTheSavedGameAlone) {
    TempDir pristine;
    const fs::path prepared = pristine / "data";
    ReturningPlayer(prepared);
    // A saved game from a short real run: money, rooms, the resume point.
    ASSERT_EQ(RunApp(true, "--seconds 3 --data " + prepared.string()).status, 0);
    const fs::path store = prepared / "prefs.sqlite";
    ASSERT_FALSE(Contents(store).empty());

    // The level the router picks depends on the saved game: every level gets the same fault.
    const auto levels = [](const fs::path& a, const std::function<void(ordered_json&)>& edit,
                           const std::string& raw = "") {
        for (const char* level : {"Level1", "Level2", "Level3"})
            Edit(a / "scenes" / (std::string(level) + ".json"), edit, raw);
    };
    const std::vector<Case> cases = {
        {"a number beyond a double in a scene",
         [&](const fs::path& a, const fs::path&) {
             levels(
                 a,
                 [](ordered_json& d) {
                     d["objects"][1]["position"] = {ordered_json("@raw@"), 0, 0};
                 },
                 "1e400");
         },
         "", 1, ".json /objects/1/position/0: invalid JSON: number overflow parsing '1e400'"},
        {"a number beyond a float in a scene",
         [&](const fs::path& a, const fs::path&) {
             levels(a, [](ordered_json& d) { d["objects"][1]["position"] = {1e39, 0, 0}; });
         },
         "", 1, ".json /objects/1/position/0: number out of range"},
        {"a number beyond a double in a template",
         [](const fs::path& a, const fs::path&) {
             Edit(
                 a / "templates/Coin.json",
                 [](ordered_json& d) {
                     d["position"] = {ordered_json("@raw@"), 0, 0};
                 },
                 "-1e400");
         },
         "", 0, "templates/Coin.json /position/0: invalid JSON: number overflow"},
        {"a number beyond a double in the scene list",
         [](const fs::path& a, const fs::path&) {
             Edit(
                 a / "scenes/scene-list.json", [](ordered_json& d) { d["x"] = "@raw@"; }, "1e400");
         },
         "", 1, "scenes/scene-list.json /x: invalid JSON: number overflow"},
        {"a number beyond a double in the scene configuration",
         [](const fs::path& a, const fs::path&) {
             Edit(
                 a / "config/ScenesDataConfig.json",
                 [](ordered_json& d) { d["_isLoadAppStartScene"] = "@raw@"; }, "1e400");
         },
         "", 1, "config/ScenesDataConfig.json /_isLoadAppStartScene: invalid JSON: number overflow"},
        {"a number beyond a double in the configuration",
         [](const fs::path& a, const fs::path&) {
             Edit(
                 a / "config/GameProcessConfig.json",
                 [](ordered_json& d) { d["GameProcessConfig"]["_controlTimeScale"] = "@raw@"; }, "1e400");
         },
         "", 0, "/GameProcessConfig/_controlTimeScale: invalid JSON: number overflow"},
        {"100,000 nested children",
         [&](const fs::path& a, const fs::path&) {
             levels(
                 a, [](ordered_json& d) { d["objects"].push_back("@raw@"); }, NestedChildren(100000));
         },
         "", 1, ".json /objects/"},
        {"3,000 nested children",
         [&](const fs::path& a, const fs::path&) {
             levels(
                 a, [](ordered_json& d) { d["objects"].push_back("@raw@"); }, NestedChildren(3000));
         },
         "", 1, "arrays and objects nest deeper than 128 levels"},
        {"a 200,000-deep array in a scene's settings",
         [&](const fs::path& a, const fs::path&) {
             levels(
                 a, [](ordered_json& d) { d["settings"]["deep"] = "@raw@"; }, NestedArrays(200000));
         },
         "", 1, ".json /settings/deep/0/0/0"},
        {"a 200,000-deep array in the scene configuration",
         [](const fs::path& a, const fs::path&) {
             Edit(
                 a / "config/ScenesDataConfig.json", [](ordered_json& d) { d["deep"] = "@raw@"; },
                 NestedArrays(200000));
         },
         "", 1, "config/ScenesDataConfig.json /deep/0/0/0"},
        {"a parent's emotion wait beyond a game day",
         [](const fs::path& a, const fs::path&) {
             Edit(a / "config/GameProcessConfig.json", [](ordered_json& d) {
                 d["GameProcessConfig"]["characterSettings"]["_parentSettings"]["_emotionWaitTime"] = 3e6;
             });
         },
         "", 0,
         "config/GameProcessConfig.json "
         "/GameProcessConfig/characterSettings/_parentSettings/_emotionWaitTime: "
         "must be at most 86400, got 3000000"},
        {"a navigation radius that overflows the voxel count",
         [&](const fs::path& a, const fs::path&) {
             levels(a, [](ordered_json& d) { d["settings"]["navigation"]["agentRadius"] = 1e30; });
         },
         "", 1, ".json /settings/navigation/agentRadius: must be at most 10, got 1e+30"},
        {"region areas and edge length beyond their ranges",
         [&](const fs::path& a, const fs::path&) {
             levels(a, [](ordered_json& d) {
                 d["settings"]["navigation"]["mergeRegionArea"] = 1e30;
                 d["settings"]["navigation"]["maxEdgeLength"] = 1e30;
             });
         },
         "", 1, ".json /settings/navigation/maxEdgeLength: must be at most 1000"},
        {"--seconds inf", nullptr, "--seconds inf", 2, "usage: kindergarten"},
        {"--seconds 1e300", nullptr, "--seconds 1e300", 2, "--seconds needs a decimal number"},
        {"--seconds 10000000", nullptr, "--seconds 10000000", 2, "usage: kindergarten"},
        {"--seconds 0x10", nullptr, "--seconds 0x10", 2, "usage: kindergarten"},
        {"--seed 0x10", nullptr, "--seed 0x10", 2, "--seed needs a decimal whole number"},
        {"--seed -1", nullptr, "--seed -1", 2, "usage: kindergarten"},
        {"--quit-after nan", nullptr, "--quit-after nan", 2, "usage: kindergarten"},
        {"--report without a file", nullptr, "--report", 2, "--report needs a file name"},
        // Files written at the end of a run are refused before it begins (no frame is run).
        {"--report naming a folder", nullptr, "--report /tmp", 2,
         "--report: cannot write '/tmp': it is a folder"},
        {"--report beside a folder of its page's name",
         [](const fs::path& a, const fs::path&) { fs::create_directories(a / "r.html"); },
         "--report ASSETS/r.json", 2, "--report: cannot write 'ASSETS/r.html': it is a folder"},
        {"--report named like its page", nullptr, "--report r.html", 2, "is named like its page"},
        {"--assets naming a missing folder", nullptr, "--assets /no-such-folder-kg", 2,
         "--assets: the folder '/no-such-folder-kg' does not exist"},
        {"--data naming a file", nullptr, "--data ASSETS/config/GameProcessConfig.json", 2,
         "--data: 'ASSETS/config/GameProcessConfig.json' is not a folder"},
        {"--screenshot into a missing folder", nullptr, "--screenshot /no-such-folder-kg/s.png", 2,
         "--screenshot: cannot write '/no-such-folder-kg/s.png': the folder '/no-such-folder-kg' does not "
         "exist"},
        // The folder exists and may be written to by its permissions, yet no file can be made there.
        {"--report into the kernel's folder", nullptr, "--report /proc/x.json", 2,
         "--report: cannot write '/proc/x.json': No such file or directory"},
        // A save that cannot be written (its journal's name is taken by a folder): the run says so last.
        {"a save that fails",
         [](const fs::path&, const fs::path& store) {
             fs::create_directories(fs::path(store) += "-journal");
         },
         "", 1, "headless: FAILED: Preference store "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path assets = dir / "assets", data = dir / "data";
        fs::copy(KG_ASSET_DIR, assets, fs::copy_options::recursive);
        fs::create_directories(data);
        fs::copy_file(store, data / "prefs.sqlite");
        if (c.breakIt) c.breakIt(assets, data / "prefs.sqlite");
        const auto before = Contents(data / "prefs.sqlite");
        auto withAssets = [&](std::string text) {
            for (size_t at; (at = text.find("ASSETS")) != std::string::npos;)
                text.replace(at, 6, assets.string());
            return text;
        };
        const AppRun run = RunApp(true, "--seconds 2 --assets " + assets.string() + " --data " +
                                            data.string() + " " + withAssets(c.args));
        EXPECT_EQ(run.status, c.status) << run.out.substr(0, 2000);
        EXPECT_NE(run.out.find(withAssets(c.expected)), std::string::npos) << run.out.substr(0, 2000);
        if (c.status == 2) {
            EXPECT_EQ(run.out.find("frames:"), std::string::npos) << "refused before any frame";
        }
        if (c.status == 1) {
            // A run that failed says why on its last line, for a script's `tail -1`.
            const std::string out = run.out.substr(0, run.out.size() - 1);
            const std::string last = out.substr(out.rfind('\n') + 1);
            EXPECT_EQ(last.rfind("headless: FAILED: ", 0), 0u) << last;
        }
        EXPECT_EQ(Contents(data / "prefs.sqlite").size(), before.size());
        for (const auto& [key, value] : Contents(data / "prefs.sqlite"))
            EXPECT_EQ(value.substr(0, 200), before.count(key) ? before.at(key).substr(0, 200) : "(none)")
                << key;
    }
}

TEST(BadInput, AnUnreadableSavedRoomDocumentIsKeptAndReplaced) {
    for (const std::string& text : {std::string(R"({"Slots": {"0": [{"Level": 1e400}]}})"),
                                    "{\"Slots\": " + NestedArrays(200000) + "}"}) {
        SCOPED_TRACE(text.substr(0, 40));
        TempDir dir;
        ReturningPlayer(dir.Path());
        ASSERT_EQ(RunApp(true, "--seconds 3 --data " + dir.Path().string()).status, 0);
        const fs::path store = dir / "prefs.sqlite";
        SetString(store, "RoomData", text);
        const AppRun run = RunApp(true, "--seconds 2 --data " + dir.Path().string());
        EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
        EXPECT_NE(run.out.find("\"RoomData\" does not parse"), std::string::npos) << run.out.substr(0, 2000);
        const auto after = Contents(store);
        ASSERT_TRUE(after.count("RoomDataCorrupt"));
        EXPECT_EQ(after.at("RoomDataCorrupt"), text);
        EXPECT_EQ(ordered_json::parse(after.at("RoomData"))["Slots"].size(), 4u);  // a fresh document
    }
}
