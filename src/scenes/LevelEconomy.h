// What a level plays with: its price rule and its reception, the level's own records (or the
// configuration's where it gives none), every price raised by the round the player is in.
#pragma once

#include <string_view>

#include "scenes/LevelSettings.h"
#include "settings/GameProcessConfig.h"

namespace Services::Data::Scene {

struct LevelEconomy {
    ::Services::Data::GameSettings::SlotPriceSettings prices;
    ::Services::Data::GameSettings::ReceptionAreaSettings reception;
    int round = 0;  // 0 for the first pass through the level list
};

// `priceFactor` (>= 1) multiplies the minimum slot price; the result is rounded to whole coins and kept
// within MAX_MIN_SLOT_PRICE, so a far round never overflows a price.
LevelEconomy EconomyOf(const ::Services::Data::GameSettings::GameProcessConfig& config,
                       const LevelSettings& level, int round, double priceFactor);
// The economy of `sceneName` in the current round, read from the scene list (SceneDataManager); without
// one, the configuration's records in round 0.
LevelEconomy EconomyOfScene(const ::Services::Data::GameSettings::GameProcessConfig& config,
                            std::string_view sceneName);

inline constexpr int MAX_MIN_SLOT_PRICE = 1'000'000;  // coins

}  // namespace Services::Data::Scene
