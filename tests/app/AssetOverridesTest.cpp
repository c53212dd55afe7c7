// --set: one value of an asset document changed for one run, checked before the run like the document
// itself, and the run plays on it without the assets folder changing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/AppRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::AppRun;

const std::string CONFIG = "config/GameProcessConfig.json";
// Built from CONFIG, so it must stay defined after it: the strings of one source file are
// initialised in order of definition.
const std::string START_MONEY =
    CONFIG + "#/GameProcessConfig/playerSettings/_statsSettings/startMoneyBalance";

TEST(AssetOverrides, AChangeThatCannotServeIsRefusedBeforeTheRunNamingItsPointer) {
    // `set` is the whole ASSET#POINTER=VALUE argument; `message` is a part of the output, which
    // need not match in full.
    struct Case {
        std::string set;
        std::string message;
    };
    // The cases fail at different stages: a pointer that finds nothing, a value of the wrong kind,
    // a value of the right kind that the configuration's own range check rejects, a missing file,
    // an argument without '#', and a path that leaves the assets folder.
    const Case cases[] = {
        {CONFIG + "#/GameProcessConfig/nope=3",
         "--set config/GameProcessConfig.json#/GameProcessConfig/nope: the pointer names nothing in the "
         "document"},
        {START_MONEY + "=\"lots\"",
         "--set " + START_MONEY + ": expected a whole number as the document has, got text"},
        {START_MONEY + "=2.5",
         "--set " + START_MONEY + ": expected a whole number as the document has, got a number"},
        {CONFIG + "#/MovingSettings/PlayerMoving/_speed=-3",
         "--set: the changed document does not read: config/GameProcessConfig.json "
         "/MovingSettings/PlayerMoving/_speed: must be greater than 0, got -3"},
        {"config/NoSuch.json#/a=1", "--set config/NoSuch.json#/a: config/NoSuch.json: file not found"},
        {CONFIG + "/_speed=4", "--set needs ASSET#POINTER=VALUE"},
        {"../outside.json#/a=1", "the asset must be a path inside the assets folder"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that the check for a missing store below cannot be upset
        // by an earlier case.
        testing_support::TempDir dir;
        // The single quotes keep the double quotes of the "lots" case inside the argument, so that
        // the value arrives as JSON text.
        const AppRun run = testing_support::RunApp(
            true, "--seconds 1 --data " + (dir / "save").string() + " --set '" + c.set + "'");
        EXPECT_EQ(run.status, 2) << c.set << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.set << "\n" << run.out;
        // A run creates its preference store in the data folder, so its absence shows that the
        // refusal came first.
        EXPECT_FALSE(std::filesystem::exists(dir / "save" / "prefs.sqlite")) << c.set << ": nothing ran";
    }
}

TEST(AssetOverrides, TheRunPlaysOnTheChangedValueAndTheAssetsStayAsTheyWere) {
    testing_support::TempDir dir;
    // Read before the run, to be compared with the same file afterwards.
    const std::string before = testing_support::ReadFile(std::string(KG_ASSET_DIR) + "/" + CONFIG);
    const AppRun run = testing_support::RunApp(
        true, "--autoplay --scene Level1 --seconds 2 --data " + (dir / "save").string() + " --report " +
                  (dir / "r.json").string() + " --set " + START_MONEY + "=77");
    // Stops here on failure, since the report parsed next may then not exist.
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json report = nlohmann::json::parse(testing_support::ReadFile(dir / "r.json"));
    // Takes the amount from the first balance entry, as autoplay may change the later ones.
    EXPECT_EQ(report.at("balance").front().at(1).get<int>(), 77)
        << "a new kindergarten starts with the set money";
    EXPECT_EQ(testing_support::ReadFile(std::string(KG_ASSET_DIR) + "/" + CONFIG), before);
}

}  // namespace
