// Persistent key-value store for saved games (int, float and string values), kept in one SQLite file.
//
// Writes stay pending in memory until Save() (or application end, which calls it); Save() commits every
// pending write in one transaction with synchronous=FULL, so a crash before it loses all of them and a
// crash after it loses none. Reads see pending writes. Keys and values are always bound parameters.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class PreferenceStore {
  public:
    using Value = std::variant<int, float, std::string>;

    // Opens or creates the store at `file` (its folder is created). A file that is not a usable store is
    // logged as an error, moved aside (never deleted) and a fresh store is started in its place.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();  // closes without committing: call Save() first to keep pending writes
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    // The value under `key` with its type; none when the key is missing. A row of the file whose value does
    // not fit its type (an int beyond 32 bits, text in an int row) is read as a string of its stored text,
    // so a reader that cannot use it can still keep it.
    std::optional<Value> GetValue(std::string_view key) const;
    // A missing key, or one stored with another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits all pending writes in one transaction. On failure logs the reason, keeps the writes pending
    // and returns false.
    bool Save();
    // Why the last Save() failed, as logged (naming the file); empty when it succeeded or none ran.
    const std::string& LastSaveError() const { return _saveError; }
    bool HasPendingWrites() const { return !_pending.empty() || _deleteAll; }

    // From now on Save() commits nothing: the run's writes stay readable in memory and are dropped at close,
    // so the file keeps what it held when the run began. For a run whose own data cannot be trusted (its
    // configuration did not load); `reason` is logged at the first Save() that writes nothing.
    void SetReadOnly(std::string reason);
    bool IsReadOnly() const { return _readOnly.has_value(); }

    const std::filesystem::path& Path() const { return _path; }
    // Where the moved-aside copy of an unusable file went, if the last open found one.
    const std::optional<std::filesystem::path>& MovedAsideFile() const { return _movedAside; }

    // The user's data folder of a program: $XDG_DATA_HOME/NAME, else ~/.local/share/NAME.
    static std::filesystem::path DefaultFolder(std::string_view name);
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    // The store the running game uses (set by the engine; tests may set their own). Never null while a
    // game runs.
    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

  private:
    void Open();
    const Value* Find(std::string_view key) const;  // null: missing

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    std::map<std::string, Value, std::less<>> _committed;
    std::map<std::string, std::optional<Value>, std::less<>> _pending;  // nullopt: delete
    bool _deleteAll = false;
    std::optional<std::filesystem::path> _movedAside;
    std::optional<std::string> _readOnly;  // why Save() writes nothing
    bool _readOnlyLogged = false;
    std::string _openError;  // why the file could not be opened; empty when it is open
    std::string _saveError;  // see LastSaveError
};

}  // namespace engine
