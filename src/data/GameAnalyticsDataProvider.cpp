/*
 * Keeps the play statistics as one JSON text in the preference store. The Reflect functions name
 * the fields, and both reading and writing go through them, so the two directions share one
 * layout. Load and Save handle the whole record at once; a caller changes a loaded copy and saves
 * it back.
 */
#include "data/GameAnalyticsDataProvider.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/PreferenceAccess.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "settings/ConstPrm.h"

namespace Services::Data::Player::Analytics {
namespace {

using ConstPrm::Analitycs::GAME_DATA;

// The record, or the first problem of the text (its file "AnalyticsGameData").
engine::Result<AnalyticsData> Parse(const std::string& text) {
    engine::Result<nlohmann::json> parsed = engine::ParseJson(text, std::string(GAME_DATA));
    // Broken JSON ends here, while valid JSON of the wrong shape fails in ReadRecord below; Load
    // treats both alike.
    if (!parsed) return parsed.Error();
    AnalyticsData data;
    if (std::optional<engine::LoadError> error =
            engine::ReadRecord(parsed.Value(), data, std::string(GAME_DATA)))
        return *std::move(error);
    return data;
}

}  // namespace

void StartLevelAttempt::Reflect(engine::RecordType<StartLevelAttempt>& t) {
    // These names are the keys of the stored JSON, so renaming one makes records saved earlier
    // unreadable.
    t.Field("LevelNumber", &StartLevelAttempt::LevelNumber)
        .Required()
        .Field("Count", &StartLevelAttempt::Count)
        .Required();
}

void AnalyticsData::Reflect(engine::RecordType<AnalyticsData>& t) {
    t.Field("OpenedLevels", &AnalyticsData::OpenedLevels)
        .Required()
        .Field("CompletedLevels", &AnalyticsData::CompletedLevels)
        .Required()
        .Field("StartLevelAttempts", &AnalyticsData::StartLevelAttempts)
        .Required()
        .Field("GameplayTime", &AnalyticsData::GameplayTime)
        .Required();
}

AnalyticsData GameAnalyticsDataProvider::Load() const {
    engine::PreferenceStore& store = CurrentStore();
    // A missing key returns before parsing, so a first run logs no error and leaves no corrupt
    // copy.
    if (!store.HasKey(GAME_DATA)) return {};
    engine::Result<AnalyticsData> parsed = Parse(store.GetString(GAME_DATA, ""));
    if (parsed) return std::move(parsed.Value());
    // The copy is made before the empty record is handed out, since the next Save overwrites the
    // text under the original key.
    std::string copy = KeepCopyOf(GAME_DATA, GAME_DATA_CORRUPT);
    engine::log::Error(
        "[ANALYTICS] the statistics record under \"{}\" does not parse ({}); the text is kept "
        "under \"{}\", starting an empty record",
        GAME_DATA, parsed.Error().ToString(), copy);
    return {};
}

bool GameAnalyticsDataProvider::Save(const AnalyticsData& analyticsData) {
    engine::PreferenceStore& store = CurrentStore();
    store.SetString(GAME_DATA, engine::WriteRecord(analyticsData).dump());
    // Saving the store also commits writes that other providers left pending.
    return store.Save();
}

}  // namespace Services::Data::Player::Analytics
