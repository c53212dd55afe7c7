// The play statistics record: levels opened and completed, start attempts per level, total play time.
#pragma once

#include <vector>

namespace Services::Data::Player::Analytics {

struct StartLevelAttempt {
    int LevelNumber = 0;
    int Count = 0;

    bool operator==(const StartLevelAttempt&) const = default;
};

struct AnalyticsData {
    std::vector<int> OpenedLevels;
    std::vector<int> CompletedLevels;
    std::vector<StartLevelAttempt> StartLevelAttempts;
    float GameplayTime = 0.0f;  // seconds

    bool operator==(const AnalyticsData&) const = default;
};

}  // namespace Services::Data::Player::Analytics
