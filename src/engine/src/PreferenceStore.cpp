// Preference store on SQLite.
//
// The file holds one table, prefs(key, type, value), readable with the sqlite3 tool. It is read whole
// into _committed at open; reads and writes then work on memory, writes collect in _pending until Save(),
// which replays them in one BEGIN IMMEDIATE ... COMMIT. The connection runs with the rollback journal
// (journal_mode=DELETE) and synchronous=FULL: a commit is on disk when Save() returns, an interrupted one
// is rolled back from the journal at the next open, and the store is one self-contained file at rest.
//
// Open sorts failures in two kinds. A file that SQLite says is no database or is damaged, or whose prefs
// table has other columns, is moved aside (with its journal files) and replaced by a fresh store. Any
// other failure (no permission, locked, disk error) leaves the file alone: the store then lives in memory
// for this run and every Save() reports why it cannot write.
#include "engine/PreferenceStore.h"

#include "engine/PersistentFiles.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

// Not owned. The destructor clears it when the current store goes away, so it does not outlive
// that store.
PreferenceStore* g_current = nullptr;

// SQLite names these side files by appending the suffix to the database path. Open() uses the list
// both to choose a free name and to move the files along.
const char* const JOURNAL_SUFFIXES[] = {"-journal", "-wal", "-shm"};

// Thrown inside Open() when the file is not a usable store; caught there.
struct Unusable {
    std::string reason;
};
// Thrown inside Open() when the file cannot be used for another reason (it is then left untouched).
struct CannotOpen {
    std::string reason;
};

// Owns one prepared statement. Copying is off because two owners would finalize the same handle.
// sqlite3_close refuses to close a connection that still has statements, so a Statement must go
// out of scope before the connection is closed; in Open() the unwinding of a throw does this
// before a catch block calls close().
class Statement {
  public:
    // A failed prepare does not throw. The caller has to test Ok() before any other call, and
    // finds the cause on the connection.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _stmt != nullptr; }
    sqlite3_stmt* Get() const { return _stmt; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text may die before Step(). The length
    // is passed, so no terminator is needed. Parameter indexes start at 1, while those of
    // ColumnText start at 0.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(_stmt); }
    // sqlite3_reset keeps the bound values, so they are cleared separately and nothing carries
    // over from one key to the next.
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    // The view points into memory of SQLite and ends with the next Step(), Reset() or the
    // statement itself, so copy what must last. A NULL column gives an empty view. The text is
    // fetched before its size because sqlite3_column_bytes then counts the bytes of that text
    // form.
    std::string_view ColumnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return text ? std::string_view(text, sqlite3_column_bytes(_stmt, column)) : std::string_view();
    }

  private:
    sqlite3_stmt* _stmt = nullptr;
};

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. Without the mask such a code would count as CannotOpen.
bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Raises the right kind of failure for a failed SQLite call during open.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view what) {
    // The message is copied into the exception here because the handlers close the connection it
    // belongs to. Without a connection only the general text for the code is available.
    std::string reason = fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    if (IsCorruption(code)) throw Unusable{reason};
    throw CannotOpen{reason};
}

// For use inside Open() only, since it throws. Save() calls sqlite3_exec itself and reports
// through its return value.
void Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, sql);
}

// The cases follow the order of the alternatives in Value. The words must match both the CHECK of
// the prefs table and the comparisons made when rows are read; a new alternative would fall into
// "string" until it gets its own case.
const char* TypeName(const PreferenceStore::Value& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _path(std::move(file)) {
    Open();
}

// Closing does not save: whatever is still pending is only counted and logged. A pending
// DeleteAll() counts as one write, so DeleteAll() followed by two SetInt() calls on different keys
// is reported as 3.
PreferenceStore::~PreferenceStore() {
    if (HasPendingWrites() && _readOnly)
        log::Info("Preference store {}: {} write(s) of this read-only run dropped at close", _path.string(),
                  _pending.size() + (_deleteAll ? 1 : 0));
    else if (HasPendingWrites())
        log::Warning("Preference store {}: {} unsaved write(s) discarded at close", _path.string(),
                     _pending.size() + (_deleteAll ? 1 : 0));
    // Another store may have been made current since, and that one must stay.
    if (g_current == this) g_current = nullptr;
    sqlite3_close(_db);
}

// Makes at most two attempts: one on the file as found and, if that was Unusable and could be
// moved aside, one on a fresh file. Each failing path fills _openError, which Save() quotes when
// there is no connection.
void PreferenceStore::Open() {
    std::error_code ec;
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    if (ec) {
        log::Error(
            "Preference store {}: cannot create its folder ({}); preferences of this run will not be saved",
            _path.string(), ec.message());
        _openError = "cannot create its folder: " + ec.message();
        return;
    }

    // Opens the file, checks it and reads the table; throws Unusable or CannotOpen.
    auto tryOpen = [this] {
        _committed.clear();
        // SQLite usually hands out a connection even when opening fails, so the handlers call
        // close() in that case too. The call does not read the contents yet: a file that is no
        // database is noticed by the statements that follow.
        int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) Fail(_db, rc, "open");
        sqlite3_extended_result_codes(_db, 1);
        // A lock held by another connection is retried for up to 200 ms before SQLITE_BUSY comes
        // back. This also covers the BEGIN IMMEDIATE in Save().
        sqlite3_busy_timeout(_db, 200);
        Exec(_db, "PRAGMA journal_mode=DELETE");
        Exec(_db, "PRAGMA synchronous=FULL");

        bool hasTable = false;
        {
            Statement columns(_db, "PRAGMA table_info(prefs)");
            if (!columns.Ok()) Fail(_db, sqlite3_errcode(_db), "reading the table layout");
            std::vector<std::string> names;
            bool keyIsPrimary = false;
            while ((rc = columns.Step()) == SQLITE_ROW) {
                names.emplace_back(columns.ColumnText(1));
                if (names.back() == "key") keyIsPrimary = sqlite3_column_int(columns.Get(), 5) == 1;
            }
            if (rc != SQLITE_DONE) Fail(_db, rc, "reading the table layout");
            hasTable = !names.empty();
            // The order of the columns counts too: (key, value, type) is refused. The primary key
            // is required because INSERT OR REPLACE in Save() finds the old row through it;
            // without it each save would add another row for the same key.
            if (hasTable && (names != std::vector<std::string>{"key", "type", "value"} || !keyIsPrimary))
                throw Unusable{"its prefs table does not have the columns (key PRIMARY KEY, type, value)"};
        }
        if (!hasTable) {
            // The value column has no declared type on purpose of storage: SQLite then keeps
            // integers, reals and text as they were bound, and the reading loop relies on that
            // storage class.
            Exec(_db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
                 "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value)");
            return;
        }

        Statement rows(_db, "SELECT key, type, value FROM prefs");
        if (!rows.Ok()) Fail(_db, sqlite3_errcode(_db), "reading the prefs table");
        while ((rc = rows.Step()) == SQLITE_ROW) {
            std::string key(rows.ColumnText(0));
            std::string_view type = rows.ColumnText(1);
            // Asked before the value is fetched, because sqlite3_column_type is only meaningful
            // while no conversion has taken place on the column.
            int storage = sqlite3_column_type(rows.Get(), 2);
            sqlite3_int64 i = sqlite3_column_int64(rows.Get(), 2);
            // An "int" row holding 3000000000 is above INT_MAX, so it drops to the last branch and
            // is kept as the string "3000000000". GetInt() then returns its default for that key.
            if (type == "int" && storage == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX)
                _committed.emplace(std::move(key), static_cast<int>(i));
            else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER))
                _committed.emplace(std::move(key), static_cast<float>(sqlite3_column_double(rows.Get(), 2)));
            else if (type == "string" && storage == SQLITE_TEXT)
                _committed.emplace(std::move(key), std::string(rows.ColumnText(2)));
            else {
                // Kept as its text: the reader of the key decides what to do with it, and nothing is lost.
                std::string text(storage == SQLITE_NULL ? std::string_view("NULL") : rows.ColumnText(2));
                log::Warning("Preference store {}: key \"{}\" holds no valid {} value ({}); read as the text",
                             _path.string(), key, type, text.size() > 40 ? text.substr(0, 40) + "..." : text);
                // The key and the text are moved only now because the warning above still prints
                // them. The row in the file stays as it is until the key is written again.
                _committed.emplace(std::move(key), std::move(text));
            }
        }
        // The loop ends on any result other than a row. Damage found halfway therefore arrives
        // here, and the rows read so far are dropped by close().
        if (rc != SQLITE_DONE) Fail(_db, rc, "reading the prefs table");
    };
    auto close = [this] {
        sqlite3_close(_db);
        _db = nullptr;
        _committed.clear();
    };

    try {
        tryOpen();
        return;
    } catch (const CannotOpen& e) {
        log::Error("Preference store {} cannot be opened ({}); preferences of this run will not be saved",
                   _path.string(), e.reason);
        _openError = "it cannot be opened: " + e.reason;
        close();
        return;
    } catch (const Unusable& e) {
        // The connection has to be closed before the rename, or it would keep the old file open
        // under its new name.
        close();
        // First N for which neither the copy nor any of its journal files exists.
        std::filesystem::path aside;
        for (int n = 1;; ++n) {
            aside = _path;
            aside += fmt::format(".corrupt-{}", n);
            bool taken = std::filesystem::exists(aside, ec);
            // A leftover ".corrupt-1-wal" alone is enough to skip to 2, since SQLite would take it
            // for the log of a copy named ".corrupt-1".
            for (const char* suffix : JOURNAL_SUFFIXES)
                taken = taken || std::filesystem::exists(std::filesystem::path(aside) += suffix, ec);
            if (!taken) break;
        }
        std::filesystem::rename(_path, aside, ec);
        if (ec) {
            log::Error(
                "Preference store {} is not usable ({}) and cannot be moved aside ({}); preferences of this "
                "run will not be saved",
                _path.string(), e.reason, ec.message());
            _openError = "it is not usable (" + e.reason + ") and cannot be moved aside: " + ec.message();
            return;
        }
        // A journal left next to the old file would be played back into the fresh one: it goes along.
        for (const char* suffix : JOURNAL_SUFFIXES) {
            auto from = std::filesystem::path(_path) += suffix;
            if (std::filesystem::exists(from, ec))
                std::filesystem::rename(from, std::filesystem::path(aside) += suffix, ec);
        }
        _movedAside = aside;
        FlushPersistentFiles();
        log::Error("Preference store {} is not usable ({}); moved it aside to {} and started a fresh store",
                   _path.string(), e.reason, aside.string());
    }

    // A second Unusable is final and handled like CannotOpen, so files are not moved aside in an
    // endless loop.
    try {
        tryOpen();
    } catch (const CannotOpen& e) {
        log::Error(
            "Preference store {}: cannot create a fresh store ({}); preferences of this run will not be "
            "saved",
            _path.string(), e.reason);
        _openError = "cannot create a fresh store: " + e.reason;
        close();
    } catch (const Unusable& e) {
        log::Error(
            "Preference store {}: cannot create a fresh store ({}); preferences of this run will not be "
            "saved",
            _path.string(), e.reason);
        _openError = "cannot create a fresh store: " + e.reason;
        close();
    }
}

// Looks at the newest layer first: pending writes, then a pending DeleteAll(), then the committed
// values. With a=1 and b=2 committed, DeleteAll() and SetInt("a", 5) give 5 for a and null for b.
// An empty optional in _pending marks a deleted key and hides the committed one. The pointer goes
// into the maps, so it must not be kept across a write or Save(); the getters copy.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    if (auto it = _pending.find(key); it != _pending.end()) return it->second ? &*it->second : nullptr;
    if (_deleteAll) return nullptr;
    if (auto it = _committed.find(key); it != _committed.end()) return &it->second;
    return nullptr;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<PreferenceStore::Value> PreferenceStore::GetValue(std::string_view key) const {
    if (const Value* v = Find(key)) return *v;
    return std::nullopt;
}

// The stored type must match exactly and nothing is converted: a key holding the float 3.0 or the
// string "3" gives the default here. GetFloat() and GetString() follow the same rule.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

// Only the first call logs; a later one just replaces the reason. The setters go on working in
// memory.
void PreferenceStore::SetReadOnly(std::string reason) {
    if (!_readOnly) log::Warning("Preference store {}: read-only from now on: {}", _path.string(), reason);
    _readOnly = std::move(reason);
}

// Touches memory only. A later write for the same key replaces the earlier one, including a
// pending deletion.
void PreferenceStore::SetInt(std::string_view key, int value) {
    _pending.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    _pending.insert_or_assign(std::string(key), value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    _pending.insert_or_assign(std::string(key), std::string(value));
}

// Stores a marker instead of erasing the entry, because the committed value must be hidden now and
// its row removed at the next Save(). A key that never existed is harmless: its DELETE matches no
// row.
void PreferenceStore::DeleteKey(std::string_view key) {
    _pending.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending writes are void and are dropped. Later ones collect in _pending again, and
// Save() applies them after the wipe.
void PreferenceStore::DeleteAll() {
    _pending.clear();
    _deleteAll = true;
}

// True means written, nothing to write, or read-only; false means the writes are still pending and
// a later call can try again.
bool PreferenceStore::Save() {
    if (!HasPendingWrites()) return true;
    // Read-only is not reported as a failure. The writes stay pending and readable, and the
    // warning comes once however often Save() is called.
    if (_readOnly) {
        if (!_readOnlyLogged)
            log::Warning("Preference store {}: nothing is saved in this run: {}", _path.string(), *_readOnly);
        _readOnlyLogged = true;
        return true;
    }
    if (!_db) {
        _saveError = fmt::format("Preference store {}: cannot save, the store is not open ({})",
                                 _path.string(), _openError.empty() ? "unknown reason" : _openError);
        log::Error("{}", _saveError);
        return false;
    }

    // The message is built before the rollback, since another statement on the connection would
    // replace the text of sqlite3_errmsg.
    auto fail = [this](std::string_view what) {
        _saveError =
            fmt::format("Preference store {}: save failed ({}: {}); rolled back, writes kept pending",
                        _path.string(), what, sqlite3_errmsg(_db));
        log::Error("{}", _saveError);
        // Autocommit is off only while a transaction is open. A failed BEGIN never opened one, and
        // SQLite ends it by itself on some errors, such as a full disk; ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };

    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not in the
    // middle of the replay.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (_deleteAll && sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("delete all");
    {
        Statement upsert(_db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
        if (!upsert.Ok()) return fail("prepare insert");
        Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
        if (!remove.Ok()) return fail("prepare delete");
        for (const auto& [key, value] : _pending) {
            Statement& s = value ? upsert : remove;
            s.BindText(1, key);
            if (value) {
                // SQLITE_STATIC skips the copy, which is allowed because TypeName() returns string
                // literals.
                sqlite3_bind_text(s.Get(), 2, TypeName(*value), -1, SQLITE_STATIC);
                if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(s.Get(), 3, *i);
                // The float is widened to double, which is exact, so the cast back at the next
                // open gives the same value.
                if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(s.Get(), 3, *f);
                if (auto* t = std::get_if<std::string>(&*value)) s.BindText(3, *t);
            }
            int rc = s.Step();
            // Reset comes before the result is judged: SQLite refuses new bindings on a statement
            // that has been stepped and not reset, and a failed one should not be active during
            // the rollback.
            s.Reset();
            if (rc != SQLITE_DONE) return fail(fmt::format("writing key \"{}\"", key));
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    FlushPersistentFiles();

    // Memory follows only after the commit has succeeded, in the same order as the SQL: first the
    // wipe, then the single writes. A failure before this point leaves both maps as they were.
    if (_deleteAll) _committed.clear();
    for (auto& [key, value] : _pending) {
        if (value)
            _committed.insert_or_assign(key, std::move(*value));
        else if (auto it = _committed.find(key); it != _committed.end())
            _committed.erase(it);
    }
    _pending.clear();
    _deleteAll = false;
    _saveError.clear();
    return true;
}

// Only builds the path and creates nothing. XDG_DATA_HOME counts if it is absolute: "/data" with
// the name "game" gives /data/game. Otherwise HOME=/home/u gives /home/u/.local/share/game. An
// empty or unset HOME falls back to the user database, then to the working directory.
std::filesystem::path PreferenceStore::DefaultFolder(std::string_view name) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / name;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : ".";
    }
    return std::filesystem::path(home) / ".local" / "share" / name;
}

PreferenceStore* PreferenceStore::Current() {
    return g_current;
}
// Ownership stays with the caller. Null is accepted and leaves no current store.
void PreferenceStore::SetCurrent(PreferenceStore* store) {
    g_current = store;
}

}  // namespace engine
