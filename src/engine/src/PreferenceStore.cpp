// Placeholder until the SQLite store lands: keeps values in memory only.
#include "engine/PreferenceStore.h"

#include <cstdlib>

namespace engine {
namespace {
PreferenceStore* g_store = nullptr;
}
PreferenceStore::PreferenceStore(std::filesystem::path file) : _path(std::move(file)) {}
PreferenceStore::~PreferenceStore() = default;
bool PreferenceStore::HasKey(std::string_view key) const { return Find(key).has_value(); }
std::optional<PreferenceStore::Value> PreferenceStore::Find(std::string_view key) const {
    if (auto it = _pending.find(key); it != _pending.end()) return it->second;
    if (_deleteAll) return std::nullopt;
    if (auto it = _committed.find(key); it != _committed.end()) return it->second;
    return std::nullopt;
}
int PreferenceStore::GetInt(std::string_view key, int d) const {
    auto v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : d;
}
float PreferenceStore::GetFloat(std::string_view key, float d) const {
    auto v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : d;
}
std::string PreferenceStore::GetString(std::string_view key, std::string_view d) const {
    auto v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(d);
}
void PreferenceStore::SetInt(std::string_view k, int v) { _pending[std::string(k)] = Value(v); }
void PreferenceStore::SetFloat(std::string_view k, float v) { _pending[std::string(k)] = Value(v); }
void PreferenceStore::SetString(std::string_view k, std::string_view v) { _pending[std::string(k)] = Value(std::string(v)); }
void PreferenceStore::DeleteKey(std::string_view k) { _pending[std::string(k)] = std::nullopt; }
void PreferenceStore::DeleteAll() { _pending.clear(); _deleteAll = true; }
bool PreferenceStore::Save() {
    if (_deleteAll) _committed.clear();
    for (auto& [k, v] : _pending) { if (v) _committed[k] = *v; else _committed.erase(k); }
    _pending.clear(); _deleteAll = false;
    return true;
}
std::filesystem::path PreferenceStore::DefaultFolder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "kindergarten";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/kindergarten";
}
PreferenceStore* PreferenceStore::Current() { return g_store; }
void PreferenceStore::SetCurrent(PreferenceStore* s) { g_store = s; }
}  // namespace engine
