/*
 * Gives the data providers their store and sets aside unreadable values under keys that do not
 * overwrite an earlier, different copy. The copies are pending writes until the store is next
 * saved.
 */
#include "data/PreferenceAccess.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Services::Data {

engine::PreferenceStore& CurrentStore() {
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store)
        throw std::logic_error(
            "saved player data: no preference store is set (engine::PreferenceStore::SetCurrent)");
    return *store;
}

std::string KeepCopyOf(std::string_view key, std::string_view copyKey) {
    engine::PreferenceStore& store = CurrentStore();
    if (!store.HasKey(key)) return {};
    return KeepTextUnder(copyKey, store.GetString(key, ""));
}

std::string KeepTextUnder(std::string_view copyKey, std::string_view text) {
    engine::PreferenceStore& store = CurrentStore();
    // If "K" holds "a" and the text is "b", the copy goes to "K.1"; a second call with "b" returns
    // "K.1" without writing.
    for (int n = 0;; ++n) {
        std::string candidate = n == 0 ? std::string(copyKey) : fmt::format("{}.{}", copyKey, n);
        if (!store.HasKey(candidate)) {
            store.SetString(candidate, text);
            return candidate;
        }
        if (store.GetString(candidate, "") == text) return candidate;
    }
}

}  // namespace Services::Data
