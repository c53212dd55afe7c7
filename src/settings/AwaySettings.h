// Earnings while away: what a level pays for the time the game was closed. The pay is the time away
// (at most _maxAwayMinutes) times the level's recent income (coins a minute over the last
// _rateWindowMinutes of play) times _factor, in whole coins.
#pragma once

#include "engine/ComponentRegistry.h"

namespace Services::Data::GameSettings {

class AwaySettings {
  public:
    AwaySettings() = default;
    AwaySettings(float maxAwayMinutes, float factor, float rateWindowMinutes)
        : _maxAwayMinutes(maxAwayMinutes), _factor(factor), _rateWindowMinutes(rateWindowMinutes) {}

    float MaxAwayMinutes() const { return _maxAwayMinutes; }
    float Factor() const { return _factor; }
    float RateWindowMinutes() const { return _rateWindowMinutes; }

    friend bool operator==(const AwaySettings&, const AwaySettings&) = default;

    static void Reflect(engine::RecordType<AwaySettings>& t) {
        t.Field("_maxAwayMinutes", &AwaySettings::_maxAwayMinutes)
            .Min(0.0f)
            .Max(7.0f * 24.0f * 60.0f)
            .Field("_factor", &AwaySettings::_factor)
            .Min(0.0f)
            .Max(10.0f)
            .Field("_rateWindowMinutes", &AwaySettings::_rateWindowMinutes)
            .Above(0.0f)
            .Max(600.0f);
    }

  private:
    float _maxAwayMinutes = 0.0f;     // minutes of absence paid at most, 0 (nothing) to a week
    float _factor = 0.0f;             // share of the recent income paid while away, 0 to 10
    float _rateWindowMinutes = 5.0f;  // game minutes of play the income rate is measured over, > 0
};

}  // namespace Services::Data::GameSettings
