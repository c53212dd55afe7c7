// Figures of the shipped configuration (assets/config/GameProcessConfig.json) that tests compare with,
// read from the file itself so that tuning the economy keeps the tests' point without restating numbers.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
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
                   std::to_string(i == 0   ? 2
                                  : i == 1 ? 1
                                           : 0) +
                   "}";
    return records + "]";
}

// The default prices of a room's six slots under a price rule (minimum price, multiplier), pinned as
// values: slot 0 and slot 1 at the minimum, slot i from 2 on at i x minimum x multiplier.
struct PriceRuleRow {
    int minSlotPrice, multiplier;
    int prices[6];
};
inline constexpr PriceRuleRow PRICE_RULE[] = {
    {3, 1, {3, 3, 6, 9, 12, 15}},  // as shipped
    {25, 1, {25, 25, 50, 75, 100, 125}},
    {30, 2, {30, 30, 120, 180, 240, 300}},
    {10, 0, {10, 10, 0, 0, 0, 0}},
};

// The saved records of a room at the shipped price rule's defaults: slot 0 working, slot 1 for sale, the
// rest closed, at the prices of the rule's row above (a rule without a row is an error to fix here).
inline std::string ShippedDefaultSlotRecords() {
    const nlohmann::json config = ShippedGameConfig();
    const nlohmann::json& rule = config.at("_slotPriceSettings");
    const int min = rule.at("_minSlotPrice").get<int>(),
              multiplier = rule.at("_slotPriceMultiplier").get<int>();
    const PriceRuleRow* row = std::find_if(
        std::begin(PRICE_RULE), std::end(PRICE_RULE),
        [&](const PriceRuleRow& r) { return r.minSlotPrice == min && r.multiplier == multiplier; });
    if (row == std::end(PRICE_RULE))
        throw std::runtime_error("the shipped price rule (" + std::to_string(min) + ", " +
                                 std::to_string(multiplier) +
                                 ") has no row in PRICE_RULE (tests/support/ShippedConfig.h)");
    std::string records = "[";
    for (int i = 0; i < 6; ++i)
        records += std::string(i ? "," : "") + R"({"Level":0,"ID":)" + std::to_string(i) + R"(,"Price":)" +
                   std::to_string(row->prices[i]) + R"(,"CurrentState":)" +
                   std::to_string(i == 0   ? 2
                                  : i == 1 ? 1
                                           : 0) +
                   "}";
    return records + "]";
}

// The unit of the price rule the shipped level list gives its level at `index` (the configuration's when
// the level gives none), in the first round.
inline int ShippedLevelPriceUnit(size_t index) {
    std::ifstream in(std::string(KG_ASSET_DIR) + "/config/ScenesDataConfig.json");
    const nlohmann::json level = nlohmann::json::parse(in).at("_scenes").at(index).at("_levelSettings");
    const nlohmann::json prices = level.contains("_slotPriceSettings")
                                      ? level.at("_slotPriceSettings")
                                      : ShippedGameConfig().at("_slotPriceSettings");
    return prices.at("_minSlotPrice").get<int>() * prices.at("_slotPriceMultiplier").get<int>();
}

}  // namespace testing_support
