/*
 * Holds the level of each upgrade kind in memory, between a Load from the preference store and a
 * Save back to it. Both walk UPGRADE_KINDS and use KeyOf for the key, so a kind missing from that
 * list is neither read nor written. Buy changes only the level in memory; taking the price and
 * calling Save are left to the caller.
 */
#include "data/PlayerUpgrades.h"

#include <fmt/format.h>

#include <string>
#include <variant>

#include "data/PreferenceAccess.h"
#include "engine/Log.h"

namespace Services::Data::Player {

// These strings are the saved keys, so changing one orphans the levels players already have.
std::string_view PlayerUpgrades::KeyOf(UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::CHILDREN_CAPACITY:
            return "UpgradeChildren";
        case UpgradeKind::HAND_CAPACITY:
            return "UpgradeHand";
        case UpgradeKind::SPEED:
            return "UpgradeSpeed";
    }
    // Reached only by a value outside the three kinds, which is treated as children capacity, as
    // in Track.
    return "UpgradeChildren";
}

const ::Services::Data::GameSettings::UpgradeTrack& PlayerUpgrades::Track(UpgradeKind kind) const {
    switch (kind) {
        case UpgradeKind::HAND_CAPACITY:
            return _settings.HandCapacity();
        case UpgradeKind::SPEED:
            return _settings.Speed();
        case UpgradeKind::CHILDREN_CAPACITY:
            break;
    }
    return _settings.ChildrenCapacity();
}

void PlayerUpgrades::Load() {
    for (UpgradeKind kind : UPGRADE_KINDS) {
        const std::string_view key = KeyOf(kind);
        // The enumerator's value is the array index, so the kinds must stay numbered within the
        // bounds of _levels.
        int& level = _levels[static_cast<int>(kind)];
        // Reset first, so each early continue below leaves level 0 instead of one from an earlier
        // Load.
        level = 0;
        const auto value = CurrentStore().GetValue(key);
        if (!value) continue;
        const int* saved = std::get_if<int>(&*value);
        if (!saved || *saved < 0) {
            const float* number = std::get_if<float>(&*value);
            const std::string text = saved    ? fmt::format("{}", *saved)
                                     : number ? fmt::format("{}", *number)
                                              : std::get<std::string>(*value);
            // Keeps the unusable value as text, for example "-2" under "UpgradeSpeedCorrupt",
            // because a later Save may replace the original.
            const std::string copy = KeepTextUnder(fmt::format("{}Corrupt", key), text);
            engine::log::Warning(
                "[UPGRADES] the saved level under \"{}\" is not a whole number from 0 (\"{}\"); it is kept "
                "under "
                "\"{}\" and the upgrade starts again from level 0",
                key, text.size() > 40 ? text.substr(0, 40) + "..." : text, copy);
            continue;
        }
        level = *saved;
        if (level > MaxLevel(kind)) {
            engine::log::Warning(
                "[UPGRADES] the saved level {} under \"{}\" is above the maximum {}; the maximum is used",
                level, key, MaxLevel(kind));
            // A saved 7 with a maximum of 5 becomes 5, which keeps later lookups by level within
            // the configured track.
            level = MaxLevel(kind);
        }
    }
}

// Writes stay pending until the store is next saved. A key that already exists is updated even at
// level 0, so an old level cannot return.
void PlayerUpgrades::Save() const {
    // A player who never bought one keeps a save without the keys.
    for (UpgradeKind kind : UPGRADE_KINDS)
        if (Level(kind) > 0 || CurrentStore().HasKey(KeyOf(kind)))
            CurrentStore().SetInt(KeyOf(kind), Level(kind));
}

bool PlayerUpgrades::Buy(UpgradeKind kind) {
    // The check comes before the increment, so a refused purchase leaves the level unchanged and
    // returns false.
    if (IsMaxed(kind)) return false;
    ++_levels[static_cast<int>(kind)];
    return true;
}

}  // namespace Services::Data::Player
