// The player's stats, movement and follow group. A value record: whoever receives it keeps a copy (the
// movement record inside stays shared).
#pragma once

#include <memory>
#include <utility>

#include "engine/Time.h"
#include "settings/ConfigFields.h"
#include "settings/MovingSettings.h"

namespace Services::Data::GameSettings {

class PlayerSettings {
  public:
    // Copied into the player's stats.
    class Stats {
      public:
        Stats() = default;
        Stats(float paymentDelay, int maxHandCapacity, int maxChildrenCapacity, int startMoneyBalance,
              float itemJumpHeight, float itemMoveDuration)
            : _paymentDelay(paymentDelay),
              _maxHandCapacity(maxHandCapacity),
              _maxChildrenCapacity(maxChildrenCapacity),
              startMoneyBalance(startMoneyBalance),
              _itemJumpHeight(itemJumpHeight),
              _itemMoveDuration(itemMoveDuration) {}

        float PaymentDelay() const { return _paymentDelay; }
        int MaxHandCapacity() const { return _maxHandCapacity; }
        int MaxChildrenCapacity() const { return _maxChildrenCapacity; }
        int StartMoneyBalance() const { return startMoneyBalance; }
        float ItemJumpHeight() const { return _itemJumpHeight; }
        float ItemMoveDuration() const { return _itemMoveDuration; }

        friend bool operator==(const Stats&, const Stats&) = default;

        static void Reflect(engine::RecordType<Stats>& t) {
            t.Field("_paymentDelay", &Stats::_paymentDelay)
                .Min(0.0f)
                .Max(engine::Time::MAX_DELAY_SECONDS)
                .Field("_maxHandCapacity", &Stats::_maxHandCapacity)
                .Min(1)
                .Field("_maxChildrenCapacity", &Stats::_maxChildrenCapacity)
                .Min(1)
                .Field("startMoneyBalance", &Stats::startMoneyBalance)
                .Min(0)
                .Field("_itemJumpHeight", &Stats::_itemJumpHeight)
                .Min(0.0f)
                .Field("_itemMoveDuration", &Stats::_itemMoveDuration)
                .Min(0.0f)
                .Max(engine::Time::MAX_DELAY_SECONDS);
        }

      private:
        float _paymentDelay = 0.0f;      // seconds between two coins paid; also gates collecting, 0..86400
        int _maxHandCapacity = 0;        // food items carried at most, >= 1
        int _maxChildrenCapacity = 0;    // children carried at most, >= 1
        int startMoneyBalance = 0;       // coins when nothing is saved; also the win count-up, >= 0
        float _itemJumpHeight = 0.0f;    // world units; passed along, has no effect
        float _itemMoveDuration = 0.0f;  // seconds; passed along, has no effect
    };

    // Where children following the player walk.
    class FollowGroupSettings {
      public:
        FollowGroupSettings() = default;
        FollowGroupSettings(float backOffsetDistance, float groupRadiusMultiplier)
            : _backOffsetDistance(backOffsetDistance), _groupRadiusMultiplier(groupRadiusMultiplier) {}

        float BackOffsetDistance() const { return _backOffsetDistance; }
        float GroupRadiusMultiplier() const { return _groupRadiusMultiplier; }

        friend bool operator==(const FollowGroupSettings&, const FollowGroupSettings&) = default;

        static void Reflect(engine::RecordType<FollowGroupSettings>& t) {
            t.Field("_backOffsetDistance", &FollowGroupSettings::_backOffsetDistance)
                .Min(0.0f)
                .Field("_groupRadiusMultiplier", &FollowGroupSettings::_groupRadiusMultiplier)
                .Min(0.0f);
        }

      private:
        float _backOffsetDistance = 0.0f;     // world units behind the player of the group's centre, >= 0
        float _groupRadiusMultiplier = 0.0f;  // scale of each child's random offset, >= 0
    };

    PlayerSettings() = default;
    // A null movement record stands for a fresh default one.
    PlayerSettings(Stats statsSettings, MovingSettingsPtr movingSettings, FollowGroupSettings followSettings)
        : _statsSettings(statsSettings),
          _movingSettings(movingSettings ? std::move(movingSettings) : MakeMovingSettings()),
          _followSettings(followSettings) {}

    const Stats& StatsSettings() const { return _statsSettings; }
    const ::Services::Data::GameSettings::MovingSettings& MovingSettings() const { return *_movingSettings; }
    const FollowGroupSettings& FollowSettings() const { return _followSettings; }

    friend bool operator==(const PlayerSettings& a, const PlayerSettings& b) {
        return a._statsSettings == b._statsSettings && *a._movingSettings == *b._movingSettings &&
               a._followSettings == b._followSettings;
    }

    static void Reflect(engine::RecordType<PlayerSettings>& t) {
        t.Field("_statsSettings", &PlayerSettings::_statsSettings)
            .Field("_movingSettings", &PlayerSettings::_movingSettings, ReadMoving)
            .Field("_followSettings", &PlayerSettings::_followSettings);
    }

  private:
    Stats _statsSettings;
    MovingSettingsPtr _movingSettings = MakeMovingSettings();  // shared with other settings, never null
    FollowGroupSettings _followSettings;
};

}  // namespace Services::Data::GameSettings
