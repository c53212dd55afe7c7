// Running the game executable headless from a test, reading the saved game it leaves with SQLite
// directly, and the files it reads or writes.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace testing_support {

struct AppRun {
    int status = -1;  // exit status; -1 when a signal ended it
    std::string out;  // stdout (and stderr when asked for)
    // The value of a summary line "label: value".
    std::string Line(const std::string& label) const {
        const auto at = out.find(label + ": ");
        if (at == std::string::npos) return "";
        const auto from = at + label.size() + 2;
        return out.substr(from, out.find('\n', from) - from);
    }
};

// `kindergarten --headless --quiet ARGS`; stderr is dropped unless `withStderr`.
inline AppRun RunApp(bool withStderr, const std::string& args) {
    AppRun r;
    const std::string command =
        std::string(KG_APP_PATH) + " --headless --quiet " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
inline AppRun RunApp(const std::string& args) {
    return RunApp(false, args);
}

// Every committed key of a store file with what one query column makes of its row.
inline std::map<std::string, std::string> StoreRows(const std::filesystem::path& file, const char* column) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    const std::string query = std::string("SELECT key, ") + column + " FROM prefs";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return out;
}
// Every committed key and value of a store file.
inline std::map<std::string, std::string> Contents(const std::filesystem::path& file) {
    return StoreRows(file, "value");
}
// The same with each value's stored type in front ("int:20"), for saves that must not change type.
inline std::map<std::string, std::string> TypedContents(const std::filesystem::path& file) {
    return StoreRows(file, "type || ':' || value");
}

// Runs SQL on a store file (made when missing), as a tool outside the game would.
inline void RunSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
