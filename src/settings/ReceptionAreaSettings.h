// Limits and timing of the reception area. Shared: owned by the configuration.
#pragma once

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"

namespace Services::Data::GameSettings {

class ReceptionAreaSettings {
  public:
    ReceptionAreaSettings() = default;
    ReceptionAreaSettings(int maxChildrenCount, int maxCountChildrenPerRequest, float nextRequestTime)
        : _maxChildrenCount(maxChildrenCount),
          _maxCountChildrenPerRequest(maxCountChildrenPerRequest),
          _nextRequestTime(nextRequestTime) {}

    int MaxChildrenCount() const { return _maxChildrenCount; }
    int MaxCountChildrenPerRequest() const { return _maxCountChildrenPerRequest; }
    float NextRequestTime() const { return _nextRequestTime; }

    friend bool operator==(const ReceptionAreaSettings&, const ReceptionAreaSettings&) = default;

    static void Reflect(engine::RecordType<ReceptionAreaSettings>& t) {
        t.Field("_maxChildrenCount", &ReceptionAreaSettings::_maxChildrenCount)
            .Min(1)
            .Field("_maxCountChildrenPerRequest", &ReceptionAreaSettings::_maxCountChildrenPerRequest)
            .Min(1)
            .Field("_nextRequestTime", &ReceptionAreaSettings::_nextRequestTime)
            .Above(0.0f)
            .Max(engine::Time::MAX_DELAY_SECONDS);
    }

  private:
    int _maxChildrenCount = 5;            // children present at most; requests only below it, >= 1
    int _maxCountChildrenPerRequest = 2;  // not read by the game, >= 1
    float _nextRequestTime = 10.0f;       // seconds between two checks for free space, (0, 86400]
};

}  // namespace Services::Data::GameSettings
