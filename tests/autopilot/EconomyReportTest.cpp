// The economy report of a headless autopilot run, through the real application: two runs with the same
// seed, flags and (fresh) saved game print the same digest and write the same report and page; a report
// that cannot be written is an error naming the file, after the run saved as usual.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/AppRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::AppRun;

AppRun Autoplay(const std::string& args) {
    return testing_support::RunApp(true, "--autoplay " + args);
}

TEST(EconomyReport, TheSameRunWritesTheSameReportAndDigest) {
    testing_support::TempDir a, b;
    // 90 game seconds: the first purchases, children in and out, coins paid at the cash box.
    const std::string flags = " --scene Level1 --seconds 90 --seed 3";
    const AppRun first =
        Autoplay("--data " + (a / "save").string() + " --report " + (a / "r.json").string() + flags);
    const AppRun second =
        Autoplay("--data " + (b / "save").string() + " --report " + (b / "r.json").string() + flags);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(first.Line("digest"), second.Line("digest"));
    EXPECT_FALSE(first.Line("digest").empty());

    const std::string json = testing_support::ReadFile(a / "r.json");
    EXPECT_EQ(json, testing_support::ReadFile(b / "r.json"));
    EXPECT_EQ(testing_support::ReadFile(a / "r.html"), testing_support::ReadFile(b / "r.html"));
    const nlohmann::json report = nlohmann::json::parse(json);
    EXPECT_DOUBLE_EQ(report.at("gameSeconds").get<double>(), 90.0);
    EXPECT_GE(report.at("purchases").size(), 1u) << "the start money buys a slot at once";
    EXPECT_GE(report.at("children").at("in").back().at(1).get<int>(), 2);
    EXPECT_EQ(report.at("rooms").size(), 4u);
    EXPECT_EQ(
        report.at("balance").front().at(1).get<int>(),
        nlohmann::json::parse(std::ifstream(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json"))
            .at("GameProcessConfig")
            .at("playerSettings")
            .at("_statsSettings")
            .at("startMoneyBalance")
            .get<int>())
        << "the balance starts at the configured start money";
    const std::string html = testing_support::ReadFile(a / "r.html");
    // The charts are drawn by the page's script from the report's own data (a browser test draws them).
    EXPECT_NE(html.find("const REPORT=" + report.dump() + ";"), std::string::npos);
    EXPECT_NE(html.find("Coins earned per game minute"), std::string::npos);
}

// Refused before the run begins: an hour of play is not lost to a mistyped folder.
TEST(EconomyReport, AReportThatCannotBeWrittenIsRefusedBeforeTheRun) {
    testing_support::TempDir a;
    const std::string file = (a / "no-such-folder" / "r.json").string();
    const AppRun run = Autoplay("--data " + (a / "save").string() + " --seconds 1 --report " + file);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("--report: cannot write '" + file + "': the folder '" +
                           (a / "no-such-folder").string() + "' does not exist"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(a / "save")) << "nothing ran, so nothing was saved";
}

}  // namespace
