/*
 * Picks each record from the level or else the configuration, then raises the minimum slot price
 * by the round's factor; the price multiplier and the reception pass through unchanged.
 */
#include "scenes/LevelEconomy.h"

#include <algorithm>
#include <cmath>

#include "scenes/SceneDataManager.h"

namespace Services::Data::Scene {

LevelEconomy EconomyOf(const ::Services::Data::GameSettings::GameProcessConfig& config,
                       const LevelSettings& level, int round, double priceFactor) {
    const auto& prices = level.SlotPricesOr(config.SlotPriceSettings());
    // A price of 15 at factor 1.5 gives 22.5, rounded to 23; a factor below 1 counts as 1.
    const double scaled = std::round(static_cast<double>(prices.MinSlotPrice()) * std::max(priceFactor, 1.0));
    // Capped while still a double, since casting a value beyond the range of int is undefined.
    const int minPrice = static_cast<int>(std::min(scaled, static_cast<double>(MAX_MIN_SLOT_PRICE)));
    return {{minPrice, prices.SlotPriceMultiplier()}, level.ReceptionOr(config.ReceptionSettings()), round};
}

LevelEconomy EconomyOfScene(const ::Services::Data::GameSettings::GameProcessConfig& config,
                            std::string_view sceneName) {
    const SceneDataManager* scenes = SceneDataManager::Instance();
    if (!scenes) return EconomyOf(config, LevelSettings{}, 0, 1.0);
    return EconomyOf(config, scenes->GetCurrentSceneLevelSettings(sceneName), scenes->CurrentRound(),
                     scenes->RoundPriceFactor());
}

}  // namespace Services::Data::Scene
