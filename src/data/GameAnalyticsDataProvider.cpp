#include "data/GameAnalyticsDataProvider.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "data/PreferenceAccess.h"
#include "engine/FloatChars.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "settings/ConstPrm.h"

namespace Services::Data::Player::Analytics {
namespace {

using Json = nlohmann::ordered_json;

using ConstPrm::Analitycs::GAME_DATA;

// The shortest decimal that reads back as the same float (0.1f is written 0.1, not 0.10000000149011612).
// Parsed with from_chars, which ignores the C locale.
double ShortestDecimal(float value) {
    std::string text = fmt::format("{}", value);
    double result = value;
    engine::FloatFromChars(text.data(), text.data() + text.size(), result);
    return result;
}

int ReadInt(const Json& value, const std::string& where) {
    if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<int>::max())
        throw std::runtime_error(where + ": expected a 32-bit integer");
    return value.get<int>();
}

const Json& Member(const Json& object, const char* name, const std::string& where) {
    if (!object.is_object() || !object.contains(name))
        throw std::runtime_error(fmt::format("{}: member \"{}\" is missing", where, name));
    return object.at(name);
}

std::vector<int> ReadLevels(const Json& document, const char* name) {
    const Json& array = Member(document, name, "record");
    if (!array.is_array()) throw std::runtime_error(fmt::format("{}: expected an array", name));
    std::vector<int> levels;
    for (std::size_t i = 0; i < array.size(); ++i)
        levels.push_back(ReadInt(array[i], fmt::format("{}[{}]", name, i)));
    return levels;
}

AnalyticsData Parse(const std::string& text) {
    engine::Result<Json> parsed = engine::ParseJson<Json>(text, std::string(GAME_DATA));
    if (!parsed) throw std::runtime_error(parsed.Error().ToString());
    const Json& document = parsed.Value();
    AnalyticsData data;
    data.OpenedLevels = ReadLevels(document, "OpenedLevels");
    data.CompletedLevels = ReadLevels(document, "CompletedLevels");
    const Json& attempts = Member(document, "StartLevelAttempts", "record");
    if (!attempts.is_array()) throw std::runtime_error("StartLevelAttempts: expected an array");
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const std::string where = fmt::format("StartLevelAttempts[{}]", i);
        data.StartLevelAttempts.push_back(
            {ReadInt(Member(attempts[i], "LevelNumber", where), where + ".LevelNumber"),
             ReadInt(Member(attempts[i], "Count", where), where + ".Count")});
    }
    const Json& time = Member(document, "GameplayTime", "record");
    if (!time.is_number()) throw std::runtime_error("GameplayTime: expected a number");
    data.GameplayTime = time.get<float>();
    return data;
}

}  // namespace

AnalyticsData GameAnalyticsDataProvider::Load() const {
    engine::PreferenceStore& store = CurrentStore();
    if (!store.HasKey(GAME_DATA)) return {};
    try {
        return Parse(store.GetString(GAME_DATA, ""));
    } catch (const std::exception& e) {  // JSON parse errors and the form checks above
        std::string copy = KeepCopyOf(GAME_DATA, GAME_DATA_CORRUPT);
        engine::log::Error(
            "[ANALYTICS] the statistics record under \"{}\" does not parse ({}); the text is kept "
            "under \"{}\", starting an empty record",
            GAME_DATA, e.what(), copy);
        return {};
    }
}

bool GameAnalyticsDataProvider::Save(const AnalyticsData& analyticsData) {
    Json attempts = Json::array();
    for (const StartLevelAttempt& a : analyticsData.StartLevelAttempts)
        attempts.push_back({{"LevelNumber", a.LevelNumber}, {"Count", a.Count}});
    Json document = {{"OpenedLevels", analyticsData.OpenedLevels},
                     {"CompletedLevels", analyticsData.CompletedLevels},
                     {"StartLevelAttempts", std::move(attempts)},
                     {"GameplayTime", ShortestDecimal(analyticsData.GameplayTime)}};
    engine::PreferenceStore& store = CurrentStore();
    store.SetString(GAME_DATA, document.dump());
    return store.Save();
}

}  // namespace Services::Data::Player::Analytics
