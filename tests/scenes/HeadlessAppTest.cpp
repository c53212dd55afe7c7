// The application executable run headless: the route it takes, what its saved game holds afterwards (read
// with SQLite directly), repeatable runs, and a run ended by SIGTERM or SIGHUP.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "support/ShippedConfig.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

using testing_support::CommittedValue;
using testing_support::TempDir;

namespace {

struct AppRun {
    int status = -1;
    std::string out;  // stdout
    std::string Line(const std::string& label) const {
        const auto at = out.find(label + ": ");
        if (at == std::string::npos) return "";
        const auto from = at + label.size() + 2;
        return out.substr(from, out.find('\n', from) - from);
    }
};

AppRun RunApp(const std::string& args) {
    AppRun r;
    const std::string command = std::string(KG_APP_PATH) + " --headless --quiet " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Every committed key and value of a store file.
std::map<std::string, std::string> Contents(const std::filesystem::path& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return out;
}

void Insert(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The default records of the shipped configuration's price rule.
// Read on first use: a static initialiser must not depend on another file's statics.
const std::string& Defaults() {
    static const std::string records = testing_support::ShippedDefaultSlotRecords();
    return records;
}

}  // namespace

TEST(HeadlessApp, ANewPlayerStartsAtTheFirstLevelAndAReturningOneResumesIt) {
    // The shipped configuration has the tutorial switched off until the tutorial is built: the router
    // marks it done and sends a new player to the first level (the route to the tutorial is covered with
    // the tutorial switched on in LoaderTest).
    TempDir data;
    const std::string dataArg = "--data " + data.Path().string();
    const auto file = data / "prefs.sqlite";

    AppRun first = RunApp(dataArg + " --seconds 1");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.Line("scenes"), "Start -> Router -> Level1");
    EXPECT_EQ(first.Line("frames"), "60");
    EXPECT_EQ(first.Line("game seconds"), "1.000");
    const std::string rooms = R"({"Slots":{"0":)" + Defaults() + R"(,"1":)" + Defaults() + R"(,"2":)" + Defaults() +
                              R"(,"3":)" + Defaults() + "}}";
    EXPECT_EQ(Contents(file), (std::map<std::string, std::string>{{"ShowGameTutorial", "1"},
                                                                  {"NextSceneName", "0"},
                                                                  {"RoomData", rooms},
                                                                  {"SaveRoomDataExist", "1"},
                                                                  {"PlayerBank", "20"}}));

    // Nothing was completed: the router resumes the stored level.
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
    for (const auto& [sig, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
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
            execl(KG_APP_PATH, KG_APP_PATH, "--headless", "--scene", "Level1", "--seconds", "100000",
                  "--data", dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err[1]);
        close(out[1]);
        // Wait until the level has started, then ask the run to end.
        std::string log;
        char c;
        while (log.find("[SAVE SCENE]: Level1 index: 0") == std::string::npos && read(err[0], &c, 1) == 1)
            log += c;
        ASSERT_NE(log.find("[SAVE SCENE]"), std::string::npos) << log;
        kill(pid, sig);
        std::string stdoutText;
        char buffer[4096];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) > 0)
            stdoutText.append(buffer, static_cast<size_t>(n));
        while (read(err[0], buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        close(err[0]);
        close(out[0]);

        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(stdoutText.find(std::string("stopped: ") + name + " after"), std::string::npos)
            << stdoutText;
        EXPECT_EQ(CommittedValue(data / "prefs.sqlite", "NextSceneName"), "0");
        EXPECT_EQ(CommittedValue(data / "prefs.sqlite", "SaveRoomDataExist"), "1");
    }
}
