// Limits and timing of the reception area. Shared: owned by the configuration.
#pragma once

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

  private:
    int _maxChildrenCount = 5;            // children present at most; requests only below it, >= 1
    int _maxCountChildrenPerRequest = 2;  // not read by the game, >= 1
    float _nextRequestTime = 10.0f;       // seconds between two checks for free space, > 0
};

}  // namespace Services::Data::GameSettings
