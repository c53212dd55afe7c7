// The application executable run headless: the route it takes, what its saved game holds afterwards (read
// with SQLite directly), repeatable runs, and a run ended by SIGTERM or SIGHUP.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/AppRun.h"
#include "support/GameFixture.h"
#include "support/ShippedConfig.h"
#include "support/TempDir.h"

using testing_support::AppRun;
using testing_support::CommittedValue;
using testing_support::Contents;
using testing_support::RunApp;
using testing_support::RunSql;
using testing_support::TempDir;

namespace {

// The default records of the shipped configuration's price rule.
// Read on first use: a static initialiser must not depend on another file's statics.
const std::string& Defaults() {
    static const std::string records = testing_support::ShippedDefaultSlotRecords();
    return records;
}

}  // namespace

TEST(HeadlessApp, ANewPlayerStartsInTheTutorialUntilItIsDoneAndAReturningOneResumesTheLevel) {
    TempDir data;
    const std::string dataArg = "--data " + data.Path().string();
    const auto file = data / "prefs.sqlite";

    // A new player is sent to the tutorial; leaving it midway stores the start balance and nothing else
    // (no resume point, no room, no completion), so the next run starts the tutorial again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AppRun tutorial = RunApp(dataArg + " --seconds 1");
        ASSERT_EQ(tutorial.status, 0) << tutorial.out;
        EXPECT_EQ(tutorial.Line("scenes"), "Start -> Router -> GameTutorial");
        EXPECT_EQ(tutorial.Line("frames"), "60");
        EXPECT_EQ(tutorial.Line("game seconds"), "1.000");
        EXPECT_EQ(Contents(file), (std::map<std::string, std::string>{{"PlayerBank", "20"}}));
    }

    // A player who has done it starts at the first level ...
    RunSql(file, "INSERT INTO prefs VALUES('ShowGameTutorial','int',1)");
    AppRun first = RunApp(dataArg + " --seconds 1");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.Line("scenes"), "Start -> Router -> Level1");
    const std::string rooms = R"({"Slots":{"0":)" + Defaults() + R"(,"1":)" + Defaults() + R"(,"2":)" +
                              Defaults() + R"(,"3":)" + Defaults() + "}}";
    // The level's end keeps the wall-clock time of the save (for the earnings while away), in seconds.
    auto saved = Contents(file);
    ASSERT_EQ(saved.count("LastSaveTime"), 1u);
    EXPECT_GT(std::stoll(saved["LastSaveTime"]), 1'600'000'000LL);
    saved.erase("LastSaveTime");
    EXPECT_EQ(saved, (std::map<std::string, std::string>{{"ShowGameTutorial", "1"},
                                                         {"NextSceneName", "0"},
                                                         {"RoomData", rooms},
                                                         {"SaveRoomDataExist", "1"},
                                                         {"PlayerBank", "20"}}));

    // ... and, nothing completed, the router resumes the stored level.
    AppRun third = RunApp(dataArg + " --seconds 1");
    EXPECT_EQ(third.Line("scenes"), "Start -> Router -> Level1");
    EXPECT_EQ(CommittedValue(file, "NextSceneName"), "0");
    EXPECT_EQ(CommittedValue(file, "RoomData"), rooms);
}

TEST(HeadlessApp, StartedAtALevelTheSameSeedGivesTheSameRun) {
    TempDir a, b;
    AppRun one = RunApp("--scene Level3 --seconds 2 --seed 9 --data " + a.Path().string());
    AppRun two = RunApp("--scene Level3 --seconds 2 --seed 9 --data " + b.Path().string());
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.Line("scenes"), "Level3");
    EXPECT_EQ(one.Line("frames"), "120");
    EXPECT_FALSE(one.Line("digest").empty());
    EXPECT_EQ(one.Line("digest"), two.Line("digest"));
    EXPECT_EQ(one.Line("objects"), two.Line("objects"));
    EXPECT_EQ(CommittedValue(a / "prefs.sqlite", "NextSceneName"), "2");
}

TEST(HeadlessApp, SigtermOrSighupStopsTheRunAndTheLevelStillSaves) {
    struct Case {
        int sig;
        const char* name;
        bool window;  // the game window (offscreen) instead of the headless runner
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM", false}, Case{SIGHUP, "SIGHUP", false},
                          Case{SIGHUP, "SIGHUP", true}, Case{SIGTERM, "SIGTERM", true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.window ? " to the window" : " headless"));
        TempDir data;
        int err[2], out[2];
        ASSERT_EQ(pipe(err), 0);
        ASSERT_EQ(pipe(out), 0);
        const std::string dataDir = data.Path().string();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(err[1], 2);
            dup2(out[1], 1);
            close(err[0]);
            close(out[0]);
            if (c.window) {
                // The GL driver's threads and the leak checker do not mix (see the window tests).
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
                setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
                execl(KG_APP_PATH, KG_APP_PATH, "--scene", "Level1", "--quit-after", "100000", "--data",
                      dataDir.c_str(), static_cast<char*>(nullptr));
            } else {
                execl(KG_APP_PATH, KG_APP_PATH, "--headless", "--scene", "Level1", "--seconds", "100000",
                      "--data", dataDir.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        close(err[1]);
        close(out[1]);
        // Wait until the level has started, then ask the run to end.
        std::string log;
        char ch;
        while (log.find("[SAVE SCENE]: Level1 index: 0") == std::string::npos && read(err[0], &ch, 1) == 1)
            log += ch;
        ASSERT_NE(log.find("[SAVE SCENE]"), std::string::npos) << log;
        kill(pid, c.sig);
        std::string stdoutText;
        char buffer[4096];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            stdoutText.append(buffer, static_cast<size_t>(n));
        while ((n = read(err[0], buffer, sizeof buffer)) > 0) log.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        close(err[0]);
        close(out[0]);

        ASSERT_TRUE(WIFEXITED(status)) << log;
        EXPECT_EQ(WEXITSTATUS(status), 0) << log;
        if (!c.window) {
            EXPECT_NE(stdoutText.find(std::string("stopped: ") + c.name + " after"), std::string::npos)
                << stdoutText;
        }
        EXPECT_EQ(CommittedValue(data / "prefs.sqlite", "NextSceneName"), "0");
        EXPECT_EQ(CommittedValue(data / "prefs.sqlite", "SaveRoomDataExist"), "1");
    }
}

TEST(HeadlessApp, TheHelpTextIsTheReadmesFlagsSection) {
    const AppRun help = RunApp("--help");
    ASSERT_EQ(help.status, 0);
    std::ifstream in(std::filesystem::path(KG_ASSET_DIR).parent_path() / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string opening = "```\nkindergarten [--headless] [options]\n";
    const auto from = readme.find(opening);
    ASSERT_NE(from, std::string::npos) << "the README's Flags section";
    const auto to = readme.find("```", from + 3);
    EXPECT_EQ("usage: " + readme.substr(from + 4, to - from - 4), help.out)
        << "the README's flags and keys and `kindergarten --help` say the same";
}

namespace {

// The headless game in the background, its stdout and stderr on pipes of their own.
struct BackgroundRun {
    pid_t pid = -1;
    int out = -1, err = -1;
    std::string log;  // stderr read so far

    explicit BackgroundRun(std::vector<std::string> args) {
        int e[2], o[2];
        if (pipe(e) != 0 || pipe(o) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(e[1], 2);
            dup2(o[1], 1);
            close(e[0]);
            close(o[0]);
            std::vector<char*> argv{const_cast<char*>(KG_APP_PATH)};
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(KG_APP_PATH, argv.data());
            _exit(127);
        }
        close(e[1]);
        close(o[1]);
        err = e[0];
        out = o[0];
    }
    // Reads stderr until `text` has come (false when the run ended first).
    bool WaitFor(const std::string& text) {
        char ch;
        while (log.find(text) == std::string::npos && read(err, &ch, 1) == 1) log += ch;
        return log.find(text) != std::string::npos;
    }
    // Reads what is left of stdout and waits for the end; the exit status, -1 for a signal.
    int Finish(std::string& stdoutText) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out, buffer, sizeof buffer)) > 0) stdoutText.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        if (err >= 0) close(err);
        close(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST(HeadlessApp, ASecondRunOnADataFolderInUseIsRefusedAndTheFirstSavesAsIfAlone) {
    TempDir data;
    const auto file = data / "prefs.sqlite";
    ASSERT_EQ(RunApp("--seconds 1 --data " + data.Path().string()).status, 0);  // a saved game to touch
    const auto before = Contents(file);

    BackgroundRun first(
        {"--headless", "--scene", "Level1", "--seconds", "100000", "--data", data.Path().string()});
    ASSERT_TRUE(first.WaitFor("[SAVE SCENE]: Level1 index: 0")) << first.log;

    for (const char* mode : {"--headless --quiet", ""}) {  // the headless runner and the window alike
        SCOPED_TRACE(mode);
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + KG_APP_PATH + " " + mode +
                                    " --scene Level2 --seconds 1 --quit-after 1 --data " +
                                    data.Path().string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string second;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) second.append(buffer, n);
        const int status = pclose(pipe);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3) << second;
        EXPECT_NE(
            second.find("kindergarten: the saved game in '" + data.Path().string() +
                        "' is in use by another run of the game (process " + std::to_string(first.pid) + ")"),
            std::string::npos)
            << second;
        EXPECT_EQ(second.find("frames:"), std::string::npos) << "refused before any frame";
        EXPECT_EQ(Contents(file), before) << "the refused run wrote nothing";
    }

    kill(first.pid, SIGTERM);
    std::string summary;
    EXPECT_EQ(first.Finish(summary), 0) << first.log;
    EXPECT_EQ(CommittedValue(file, "NextSceneName"), "0") << "the first run's save, not Level2's";
    // The lock goes with the process: the next run may use the folder.
    EXPECT_EQ(RunApp("--seconds 1 --data " + data.Path().string()).status, 0);
}

TEST(HeadlessApp, AnOutputPipeClosedEarlyStopsTheRunWhichStillSaves) {
    // `kindergarten ... 2>&1 | head`: the reader goes while the run writes on (the tutorial's next log
    // lines go into the closed pipe).
    TempDir data;
    BackgroundRun run({"--headless", "--autoplay", "--seconds", "100000", "--data", data.Path().string()});
    ASSERT_TRUE(run.WaitFor("Load scene GameTutorial completed")) << run.log;
    close(run.err);
    run.err = -1;
    std::string summary;
    EXPECT_EQ(run.Finish(summary), 0) << "ended by SIGPIPE";
    EXPECT_NE(summary.find("stopped: SIGPIPE after"), std::string::npos) << summary;
    // The tutorial's save (left midway, or completed if the pipe took the lines up to then); a run killed by
    // the signal saves nothing.
    EXPECT_EQ(CommittedValue(data / "prefs.sqlite", "PlayerBank"), "20");
}

TEST(HeadlessApp, CheckedBooksBalanceForAMinuteOfPlay) {
    TempDir data;
    const AppRun run =
        RunApp("--scene Level1 --autoplay --check-books --seconds 60 --data " + data.Path().string());
    ASSERT_EQ(run.status, 0) << run.out;
    // Every frame of the level's game is checked, the coins too (the game runs from the first frame on).
    EXPECT_NE(run.Line("books").find(" checks, "), std::string::npos) << run.out;
    const int checks = std::stoi(run.Line("books"));
    EXPECT_GE(checks, 3500);
    EXPECT_LE(checks, 3600);
    EXPECT_NE(run.Line("books").find("all balanced"), std::string::npos) << run.out;
}
