/*
 * Checks a preference store kept in an SQLite file from three sides: its own reads, a second store
 * or raw SQLite connection on the same file, and the log. Fixture tests start with an open store
 * in a temporary folder; they write, save or deliberately don't, then reopen the file so that
 * later reads come from disk. Files the store can't use share one parameterised test, which closes
 * the old store before the bad file is laid down. The last tests cover static functions and use no
 * fixture.
 */
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

using engine::PreferenceStore;

class PreferenceStoreTest : public ::testing::Test {
  public:
    // Closes the store and removes its file, so a test can lay out its own.
    void RemoveStore() {
        // The store goes first so that it no longer has the file open when it is removed. The
        // folder stays, and External and WriteFile need that, since neither creates folders.
        store.reset();
        std::filesystem::remove(file);
    }

    // Destroying the store without Save() is what a crash leaves behind: only committed data survives.
    PreferenceStore& Reopen() {
        // Without this reset, the assignment below would build the new store while the old one was
        // still open on the same file.
        store.reset();
        store = std::make_unique<PreferenceStore>(file);
        return *store;
    }

    // Runs SQL on the file through a second connection, as another tool would.
    void External(const char* sql) {
        sqlite3* db = nullptr;
        // Creates the file if there is none, which tests rely on after RemoveStore.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // EXPECT rather than ASSERT, so the connection is still closed when the SQL fails.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        // The temporary stream ends with this statement, so the bytes are flushed and the file is
        // closed on return.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The order of these members matters: file is built from dir and store from file, and
    // destruction runs backwards, closing the store before the temporary folder goes.
    testing_support::TempDir dir;
    std::filesystem::path file = dir / "nested" / "folder" / PreferenceStore::FILE_NAME;
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>(file);
};

TEST_F(PreferenceStoreTest, PendingWritesAreLostWithoutSaveAndCommittedOnesSurvive) {
    EXPECT_TRUE(std::filesystem::exists(file)) << "missing folders are created";
    store->SetInt("a", 1);
    store->SetString("b", "first");
    EXPECT_EQ(store->GetInt("a"), 1) << "reads see pending writes";
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingWrites());

    // Both stay pending, so after the reopen "a" is back at 1 and "c" does not exist.
    store->SetInt("a", 2);
    store->SetInt("c", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetString("b"), "first");
    EXPECT_FALSE(store->HasKey("c"));

    store->SetInt("a", 4);
    ASSERT_TRUE(store->Save());
    // A later save adds to an earlier one: "a" stays 4 from the save before, while "b" and "d"
    // come from this one.
    store->SetString("b", "second");
    store->SetFloat("d", 0.5f);
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_EQ(store->GetInt("a"), 4);
    EXPECT_EQ(store->GetString("b"), "second");
    EXPECT_EQ(store->GetFloat("d"), 0.5f);
    EXPECT_FALSE(store->MovedAsideFile());
}

TEST_F(PreferenceStoreTest, ValuesKeepTheirTypeAndOtherTypesReadAsDefault) {
    store->SetInt("int", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("float", 0.1f);
    store->SetString("string", "7");
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_EQ(store->GetInt("int"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("float"), 0.1f) << "float survives the round trip exactly";

    // Reads don't convert between types: the string "7" is not parsed and the int is not turned
    // into a float. A mismatch gives the caller's default, as a missing key does.
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetInt("string", -1), -1);
    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "none"), "none");
    EXPECT_EQ(store->GetInt("missing", 9), 9);

    store->SetString("int", "now text");  // a key may change its type
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_EQ(store->GetString("int"), "now text");
    EXPECT_EQ(store->GetInt("int", -1), -1);
}

TEST_F(PreferenceStoreTest, DeleteAndDeleteAllAreCommittedBySave) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Save());

    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    Reopen();
    EXPECT_TRUE(store->HasKey("a")) << "an unsaved delete is lost like any write";

    store->DeleteKey("a");
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    store->SetInt("c", 30);  // a write after DeleteAll stays
    EXPECT_FALSE(store->HasKey("b"));
    Reopen();
    EXPECT_EQ(store->GetInt("b"), 2) << "an unsaved DeleteAll is lost";

    // The reopen dropped the pending changes, so they are made again, this time to be saved. The
    // order counts: "c" is written after the wipe and must come back as 30, not vanish with "b".
    store->DeleteAll();
    store->SetInt("c", 30);
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 30);
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreStoredVerbatim) {
    // The explicit length 10 (3 + 1 + 6) keeps the text after the embedded nul; built from the
    // bare literal, the string would end at "nul".
    const std::string tricky[] = {
        "it's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        std::string("nul\0inside", 10),
        "",
        "Grüße \xF0\x9F\x98\x80",
    };
    for (const auto& text : tricky) store->SetString(text, text);
    ASSERT_TRUE(store->Save());
    Reopen();
    // The default differs from each stored text, so a lost row can't pass for the empty string.
    for (const auto& text : tricky) EXPECT_EQ(store->GetString(text, "<missing>"), text);
}

TEST_F(PreferenceStoreTest, FailedSaveRollsBackEverythingAndKeepsWritesPending) {
    store->SetInt("a", 1);  // written before the refused key inside the same transaction
    store->SetInt("bad", 2);
    // The trigger refuses just the row for "bad", so the row for "a" goes in first and the save
    // then fails halfway.
    External(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    {
        engine::LogCapture cap;
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "refused by test"), 1u);
    }
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_EQ(store->GetInt("bad"), 2);
    {
        // A second store on the same file sees committed rows only, whereas the first would answer
        // from its pending writes.
        PreferenceStore other(dir / "nested" / "folder" / PreferenceStore::FILE_NAME);
        EXPECT_FALSE(other.HasKey("a")) << "nothing of the failed transaction was committed";
    }

    // Nothing is set again here: the writes kept from the failed save must be enough for the
    // retry.
    External("DROP TRIGGER refuse");
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("bad"), 2);
}

// One way to spoil the file. The name becomes the end of the test's name, so it may hold only
// letters, digits and underscores; make runs once the store is closed and its file removed, and
// must leave a file at the fixture's path.
struct UnusableFile {
    const char* name;
    std::function<void(PreferenceStoreTest&)> make;
};

class PreferenceStoreUnusableTest : public PreferenceStoreTest,
                                    public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(PreferenceStoreUnusableTest, IsMovedAsideAndAFreshStoreWorks) {
    RemoveStore();
    GetParam().make(*this);
    // Number 1 is taken, so the store must go on to 2 and leave this copy untouched.
    WriteFile(dir / "nested" / "folder" / "prefs.sqlite.corrupt-1", "an older copy");
    // Read before the reopen, which moves the file away.
    const std::string original = ReadFile(file);

    engine::LogCapture cap;
    Reopen();
    const auto aside = dir / "nested" / "folder" / "prefs.sqlite.corrupt-2";
    ASSERT_EQ(store->MovedAsideFile(), aside) << "first free number";
    EXPECT_EQ(ReadFile(aside), original) << "the unusable file is kept byte for byte";
    EXPECT_EQ(ReadFile(dir / "nested" / "folder" / "prefs.sqlite.corrupt-1"), "an older copy");
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, file.string()), 1u);
    EXPECT_TRUE(cap.Contains(aside.string()));

    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Save());
    Reopen();
    EXPECT_EQ(store->GetInt("fresh"), 1);
    // The result describes the latest opening only: the replacement file is usable, so nothing was
    // moved this time.
    EXPECT_FALSE(store->MovedAsideFile());
}

// Garbage and DamagedPages can't be read as databases; the other two are valid databases whose
// prefs table has the wrong shape, so opening without an SQLite error is not enough to accept a
// file.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreUnusableTest,
    ::testing::Values(
        UnusableFile{"Garbage",
                     [](PreferenceStoreTest& t) {
                         t.WriteFile(t.file, std::string(4096, 'x') + "not a database at all");
                     }},
        UnusableFile{
            "WrongColumns",
            [](PreferenceStoreTest& t) {
                t.External("CREATE TABLE prefs(name TEXT, number INTEGER); INSERT INTO prefs VALUES('a', 1)");
            }},
        UnusableFile{
            "KeyNotPrimary",
            [](PreferenceStoreTest& t) { t.External("CREATE TABLE prefs(key TEXT, type TEXT, value)"); }},
        UnusableFile{"DamagedPages",
                     [](PreferenceStoreTest& t) {
                         // The 20000-byte blob spreads the database over several pages, leaving
                         // plenty to damage.
                         t.External(
                             "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value);"
                             "CREATE TABLE big(x); INSERT INTO big VALUES(randomblob(20000))");
                         std::string bytes = t.ReadFile(t.file);
                         // The first 100 bytes are SQLite's file header. Keeping them makes the
                         // file still look like a database, so the damage shows only when its
                         // contents are read.
                         t.WriteFile(t.file, bytes.substr(0, 100) + std::string(bytes.size() - 100, '\xff'));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, RowsWrittenByHandAreReadWithTheirType) {
    RemoveStore();
    // The value column has no declared type, so SQLite keeps each value as written, and the CHECK
    // looks at the type name alone. That lets in 'five' as an int, and 4294967296 (2^32), which
    // cut to 32 bits would become 0.
    External(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
        "('int','float','string')), "
        "value);"
        "INSERT INTO prefs VALUES('n', 'int', 5), ('f', 'float', 2.5), ('s', 'string', 'text'),"
        "('wrong', 'int', 'five'), ('big', 'int', 4294967296), ('bytes', 'string', x'6869')");
    engine::LogCapture cap;
    Reopen();
    EXPECT_FALSE(store->MovedAsideFile());
    EXPECT_EQ(store->GetInt("n"), 5);
    EXPECT_EQ(store->GetFloat("f"), 2.5f);
    EXPECT_EQ(store->GetString("s"), "text");
    // A value that does not fit its row's type is read as its text, never taken for a number or lost.
    for (const char* key : {"wrong", "big", "bytes"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetInt(key, -1), -1);
        EXPECT_TRUE(cap.Contains(std::string("\"") + key + "\" holds no valid"));
    }
    EXPECT_EQ(store->GetValue("wrong"), PreferenceStore::Value(std::string("five")));
    EXPECT_EQ(store->GetValue("big"), PreferenceStore::Value(std::string("4294967296")));
    EXPECT_EQ(store->GetValue("bytes"), PreferenceStore::Value(std::string("hi")));
    EXPECT_EQ(store->GetValue("n"), PreferenceStore::Value(5));
    EXPECT_FALSE(store->GetValue("missing"));
    // Reading them writes nothing back.
    EXPECT_FALSE(store->HasPendingWrites());
}

TEST_F(PreferenceStoreTest, AReadOnlyStoreCommitsNothingButReadsItsWrites) {
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Save());
    engine::LogCapture cap;
    // Comes after a real save, so the file holds "kept" = 1 and any later write reaching it would
    // show after the reopen.
    store->SetReadOnly("the configuration did not load");
    store->SetInt("kept", 2);
    store->SetString("new", "x");
    store->DeleteAll();
    store->SetInt("after", 3);
    EXPECT_TRUE(store->Save()) << "writing nothing on purpose is not a failure";
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("after"), 3) << "the run reads its own writes";
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_EQ(cap.Count("nothing is saved in this run: the configuration did not load"), 1);
    Reopen();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_FALSE(store->HasKey("after"));
}

TEST(PreferenceStoreStatics, DefaultFolderFollowsXdgDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(PreferenceStore::DefaultFolder("some-game"), "/data/home/some-game");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultFolder("some-game"),
              std::filesystem::path(std::getenv("HOME")) / ".local/share/some-game");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

// The store is destroyed at the end of the inner block while still current; the pointer must
// become null rather than dangle.
TEST(PreferenceStoreStatics, CurrentIsClearedWhenItsStoreGoes) {
    testing_support::TempDir dir;
    {
        PreferenceStore store(dir / "p.sqlite");
        PreferenceStore::SetCurrent(&store);
        EXPECT_EQ(PreferenceStore::Current(), &store);
    }
    EXPECT_EQ(PreferenceStore::Current(), nullptr);
}

}  // namespace
