// The player's upgrades for sale at a level's upgrade station: one more child on the back, one more
// portion in the hands, a faster walk. Each is a track of levels: level n (0 for the first purchase)
// costs basePrice x priceMultiplier^n coins, rounded, and a track stops at its maximum level.
#pragma once

#include <cmath>
#include <limits>

#include "engine/ComponentRegistry.h"

namespace Services::Data::GameSettings {

class UpgradeTrack {
  public:
    UpgradeTrack() = default;
    UpgradeTrack(int basePrice, float priceMultiplier, int maxLevel)
        : _basePrice(basePrice), _priceMultiplier(priceMultiplier), _maxLevel(maxLevel) {}

    int BasePrice() const { return _basePrice; }
    float PriceMultiplier() const { return _priceMultiplier; }
    int MaxLevel() const { return _maxLevel; }
    // The price of the purchase that takes the track from `level` to level + 1; kept within an int.
    int PriceAt(int level) const {
        const double price = std::round(_basePrice * std::pow(static_cast<double>(_priceMultiplier), level));
        return price >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(price);
    }

    friend bool operator==(const UpgradeTrack&, const UpgradeTrack&) = default;

    static void Reflect(engine::RecordType<UpgradeTrack>& t) {
        t.Field("_basePrice", &UpgradeTrack::_basePrice)
            .Min(0)
            .Field("_priceMultiplier", &UpgradeTrack::_priceMultiplier)
            .Min(1.0f)
            .Max(10.0f)
            .Field("_maxLevel", &UpgradeTrack::_maxLevel)
            .Min(0)
            .Max(MAX_LEVEL);
    }

    static constexpr int MAX_LEVEL = 10;

  private:
    int _basePrice = 0;             // coins of the first level, >= 0
    float _priceMultiplier = 1.0f;  // each level's price over the one before, 1 to 10
    int _maxLevel = 0;              // levels to buy, 0 (none for sale) to MAX_LEVEL
};

class UpgradeSettings {
  public:
    UpgradeSettings() = default;
    UpgradeSettings(UpgradeTrack children, UpgradeTrack hand, UpgradeTrack speed, float speedStep)
        : _childrenCapacity(children), _handCapacity(hand), _speed(speed), _speedStep(speedStep) {}

    const UpgradeTrack& ChildrenCapacity() const { return _childrenCapacity; }
    const UpgradeTrack& HandCapacity() const { return _handCapacity; }
    const UpgradeTrack& Speed() const { return _speed; }
    float SpeedStep() const { return _speedStep; }

    friend bool operator==(const UpgradeSettings&, const UpgradeSettings&) = default;

    static void Reflect(engine::RecordType<UpgradeSettings>& t) {
        t.Field("_childrenCapacity", &UpgradeSettings::_childrenCapacity)
            .Field("_handCapacity", &UpgradeSettings::_handCapacity)
            .Field("_speed", &UpgradeSettings::_speed)
            .Field("_speedStep", &UpgradeSettings::_speedStep)
            .Min(0.0f)
            .Max(10.0f);
    }

  private:
    UpgradeTrack _childrenCapacity;  // a level: one more child carried
    UpgradeTrack _handCapacity;      // a level: one more food portion carried
    UpgradeTrack _speed;             // a level: _speedStep more walking speed
    float _speedStep = 0.0f;         // metres per second a speed level adds, 0 to 10
};

}  // namespace Services::Data::GameSettings
