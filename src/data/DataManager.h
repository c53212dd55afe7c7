// The saved-data providers of one scene. Several may exist at once; they all work on the one preference
// store (engine::PreferenceStore::Current()) and hold no stored values themselves.
#pragma once

#include "data/GameAnalyticsDataProvider.h"
#include "data/LevelTutorial.h"
#include "data/PlayerBank.h"
#include "data/RoomDataProvider.h"

namespace Services::Data {

class DataManager {
  public:
    Player::LevelTutorial LevelTutorial;
    Player::PlayerBank Bank;
    Player::Analytics::GameAnalyticsDataProvider GameAnalyticsDataProvider;
    Player::RoomDataProvider RoomDataProvider;
};

}  // namespace Services::Data
