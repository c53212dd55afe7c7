// The upgrades the player has bought, saved in the preference store under a key each: "UpgradeChildren",
// "UpgradeHand" and "UpgradeSpeed" (ints, the levels bought). They belong to the player, not to a level:
// like the balance, they carry over from level to level and round to round.
//
// A saved level that is not a whole number (text, a float, a number beyond 32 bits) or is negative is kept
// unchanged under "<key>Corrupt" (".1", ".2", ... when that key is taken), with a warning, and reads as 0;
// a level above the configured maximum (the designer lowered it) reads as the maximum. The others read on
// as saved. Writes wait for the store's next commit (a level's teardown saves them with the balance).
#pragma once

#include <array>
#include <string_view>

#include "settings/UpgradeSettings.h"

namespace Services::Data::Player {

enum class UpgradeKind { CHILDREN_CAPACITY = 0, HAND_CAPACITY = 1, SPEED = 2 };
inline constexpr std::array<UpgradeKind, 3> UPGRADE_KINDS = {UpgradeKind::CHILDREN_CAPACITY,
                                                             UpgradeKind::HAND_CAPACITY, UpgradeKind::SPEED};

class PlayerUpgrades {
  public:
    PlayerUpgrades() = default;
    explicit PlayerUpgrades(const ::Services::Data::GameSettings::UpgradeSettings& settings)
        : _settings(settings) {}

    // Reads the three saved levels (see above).
    void Load();
    // Writes the levels, without committing: each level above 0 or whose key the store holds.
    void Save() const;

    int Level(UpgradeKind kind) const { return _levels[static_cast<int>(kind)]; }
    int MaxLevel(UpgradeKind kind) const { return Track(kind).MaxLevel(); }
    bool IsMaxed(UpgradeKind kind) const { return Level(kind) >= MaxLevel(kind); }
    // The price of the next level; 0 when the track is at its maximum.
    int NextPrice(UpgradeKind kind) const { return IsMaxed(kind) ? 0 : Track(kind).PriceAt(Level(kind)); }
    // The price of the purchase from `level` to level + 1.
    int PriceAt(UpgradeKind kind, int level) const { return Track(kind).PriceAt(level); }
    // One level more; false (nothing changes) at the maximum.
    bool Buy(UpgradeKind kind);

    // What the levels add to the player's stats.
    int ExtraChildren() const { return Level(UpgradeKind::CHILDREN_CAPACITY); }
    int ExtraHand() const { return Level(UpgradeKind::HAND_CAPACITY); }
    float ExtraSpeed() const { return static_cast<float>(Level(UpgradeKind::SPEED)) * _settings.SpeedStep(); }

    const ::Services::Data::GameSettings::UpgradeSettings& Settings() const { return _settings; }
    static std::string_view KeyOf(UpgradeKind kind);

  private:
    const ::Services::Data::GameSettings::UpgradeTrack& Track(UpgradeKind kind) const;

    ::Services::Data::GameSettings::UpgradeSettings _settings;
    std::array<int, 3> _levels{};  // by UpgradeKind
};

}  // namespace Services::Data::Player
