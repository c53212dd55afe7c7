// The play statistics record: levels opened and completed, start attempts per level, total play time.
#pragma once

#include <vector>

namespace engine {
template <class T>
class RecordType;
}

namespace Services::Data::Player::Analytics {

struct StartLevelAttempt {
    int LevelNumber = 0;
    int Count = 0;

    bool operator==(const StartLevelAttempt&) const = default;
    static void Reflect(engine::RecordType<StartLevelAttempt>& t);
};

struct AnalyticsData {
    std::vector<int> OpenedLevels;
    std::vector<int> CompletedLevels;
    std::vector<StartLevelAttempt> StartLevelAttempts;
    float GameplayTime = 0.0f;  // seconds

    bool operator==(const AnalyticsData&) const = default;
    // The stored form (GameAnalyticsDataProvider.h), every field given.
    static void Reflect(engine::RecordType<AnalyticsData>& t);
};

}  // namespace Services::Data::Player::Analytics
