// Figures of the shipped configuration (assets/config/GameProcessConfig.json) that tests compare with,
// read from the file itself so that tuning the economy keeps the tests' point without restating numbers.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

namespace testing_support {

inline nlohmann::json ShippedGameConfig() {
    std::ifstream in(std::string(KG_ASSET_DIR) + "/config/GameProcessConfig.json");
    return nlohmann::json::parse(in).at("GameProcessConfig");
}

// The six default records of a price rule whose unit (minimum price x multiplier) is `unit` coins: slot 0
// working and slot 1 for sale at the unit, slot i (from 1) at i x unit, the rest closed.
inline std::string DefaultSlotRecords(int unit) {
    std::string records = "[";
    for (int i = 0; i < 6; ++i)
        records += std::string(i ? "," : "") + R"({"Level":0,"ID":)" + std::to_string(i) + R"(,"Price":)" +
                   std::to_string(std::max(1, i) * unit) + R"(,"CurrentState":)" +
                   std::to_string(i == 0 ? 2 : i == 1 ? 1 : 0) + "}";
    return records + "]";
}

// The saved records of a room at the shipped price rule's defaults (see DefaultSlotRecords).
inline std::string ShippedDefaultSlotRecords() {
    const nlohmann::json config = ShippedGameConfig();
    const nlohmann::json& prices = config.at("_slotPriceSettings");
    return DefaultSlotRecords(prices.at("_minSlotPrice").get<int>() * prices.at("_slotPriceMultiplier").get<int>());
}

// The unit of the price rule the shipped level list gives its level at `index` (the configuration's when
// the level gives none), in the first round.
inline int ShippedLevelPriceUnit(size_t index) {
    std::ifstream in(std::string(KG_ASSET_DIR) + "/config/ScenesDataConfig.json");
    const nlohmann::json level = nlohmann::json::parse(in).at("_scenes").at(index).at("_levelSettings");
    const nlohmann::json prices =
        level.contains("_slotPriceSettings") ? level.at("_slotPriceSettings") : ShippedGameConfig().at("_slotPriceSettings");
    return prices.at("_minSlotPrice").get<int>() * prices.at("_slotPriceMultiplier").get<int>();
}

}  // namespace testing_support
