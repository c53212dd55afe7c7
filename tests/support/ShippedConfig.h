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

// The saved records of a room at the shipped price rule's defaults: slot 0 working and slot 1 for sale
// at the minimum price, slot i (from 1) at i × minimum × multiplier, the rest closed; six slots.
inline std::string ShippedDefaultSlotRecords() {
    const nlohmann::json config = ShippedGameConfig();
    const nlohmann::json& prices = config.at("_slotPriceSettings");
    const int unit = prices.at("_minSlotPrice").get<int>() * prices.at("_slotPriceMultiplier").get<int>();
    std::string records = "[";
    for (int i = 0; i < 6; ++i)
        records += std::string(i ? "," : "") + R"({"Level":0,"ID":)" + std::to_string(i) + R"(,"Price":)" +
                   std::to_string(std::max(1, i) * unit) + R"(,"CurrentState":)" +
                   std::to_string(i == 0 ? 2 : i == 1 ? 1 : 0) + "}";
    return records + "]";
}

}  // namespace testing_support
