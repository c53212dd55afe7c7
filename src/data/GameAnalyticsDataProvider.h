// The play statistics record in the preference store, as JSON under "AnalyticsGameData":
// {"OpenedLevels":[..],"CompletedLevels":[..],"StartLevelAttempts":[{"LevelNumber":..,"Count":..}],
//  "GameplayTime":..}, members in this order.
#pragma once

#include "data/AnalyticsData.h"

namespace Services::Data::Player::Analytics {

class GameAnalyticsDataProvider {
  public:
    static constexpr const char* GAME_DATA_CORRUPT = "AnalyticsGameDataCorrupt";

    // The stored record, or an empty one when none is stored. A stored text that does not parse is logged,
    // kept under "AnalyticsGameDataCorrupt" and read as an empty record.
    AnalyticsData Load() const;
    // Writes the record and saves the store. False when that save failed (logged by the store).
    bool Save(const AnalyticsData& analyticsData);
};

}  // namespace Services::Data::Player::Analytics
