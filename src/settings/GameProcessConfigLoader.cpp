// Reader of the configuration asset: the document's two members, read through the records' Reflect
// tables (settings/*.h) by the engine's record reader, which checks types, ranges and the records' own
// rules and collects every error with its JSON pointer. The caller gets a whole configuration or every
// error found. The debug log's copy is written from the same tables.
//
//   1. the document: parse, the two members, the shared movement table
//   2. the template check: each template carries the component its user needs
//   3. the debug-log writer
#include "settings/GameProcessConfigLoader.h"

#include <fmt/format.h>

#include <any>

#include "engine/JsonDocument.h"

namespace Services::Data::GameSettings {
namespace {

using json = nlohmann::json;
using engine::LoadError;

// Both names serve lookup and error pointers, and ToJson writes under CONFIG, so a renamed member
// stays consistent between reading and writing.
constexpr const char* MOVING_TABLE = "MovingSettings";
constexpr const char* CONFIG = "GameProcessConfig";

// Document keys the template check names.
namespace Key {
// These keys only build error pointers; the fields themselves are read by the names in the Reflect
// tables. A field renamed there must be renamed here too, or template errors point to a place that
// does not exist.
constexpr const char* CHARACTERS = "characterSettings";
constexpr const char* PARENT_PREFABS = "_parentPrefabs";
constexpr const char* CHILD_PREFABS = "_childPrefabs";
constexpr const char* FOOD = "_foodDistributionSettings";
constexpr const char* FOOD_PREFABS = "_foodPrefabs";
constexpr const char* ITEMS = "_gameItemSettings";
constexpr const char* MONEY_PREFAB = "_moneyItenPrefab";
constexpr const char* HELPERS = "_helperSettings";
constexpr const char* HELPER_PREFAB = "_helperPrefab";
}  // namespace Key

// Joins the keys into a JSON pointer: CONFIG, FOOD and FOOD_PREFABS give
// /GameProcessConfig/_foodDistributionSettings/_foodPrefabs.
std::string Path(std::initializer_list<std::string_view> keys) {
    std::string path;
    for (auto k : keys) engine::AppendJsonPointer(path, k);
    return path;
}

// ------------------------------------------------------------------ 1. the document

engine::Result<GameProcessConfig> ReadDocument(const json& document, const std::string& file) {
    // Without an object there are no members to look up, so this error returns at once; later ones
    // gather in the reader.
    if (!document.is_object())
        return LoadError{
            file, "", fmt::format("expected an object holding \"{}\", got {}", CONFIG, document.type_name())};
    engine::FieldReader r(file);
    r.allowReferences = false;
    for (const auto& item : document.items())
        if (item.key() != MOVING_TABLE && item.key() != CONFIG) {
            auto scope = r.Enter(item.key());
            r.Fail(fmt::format("unknown field: the document holds \"{}\" and \"{}\"", MOVING_TABLE, CONFIG));
        }

    // Filled before the configuration is read, because movement fields look names up in it. A
    // document without the table leaves it empty, which is fine as long as movement fields use
    // inline records.
    MovingTable moving;
    if (auto table = document.find(MOVING_TABLE); table != document.end()) {
        auto scope = r.Enter(MOVING_TABLE);
        if (!table->is_object()) {
            r.Expected("named records (an object)", *table);
        } else {
            for (const auto& item : table->items()) {
                auto entry = r.Enter(item.key());
                MovingSettingsPtr record = MakeMovingSettings();
                // The result is not tested because errors stay in the reader. The record enters
                // the table even after a failure, so settings that name it do not add a misleading
                // error about an unknown name.
                engine::detail::ReadValue(item.value(), record, r);
                moving.emplace(item.key(), std::move(record));
            }
        }
    }

    GameProcessConfig config;
    auto record = document.find(CONFIG);
    if (record == document.end()) {
        // No scope is open for an absent member, so the full pointer is given here.
        r.FailAt(Path({CONFIG}), "missing: the document holds no configuration record");
    } else {
        auto scope = r.Enter(CONFIG);
        // The cast fixes the type stored in the std::any. ReadMoving asks for exactly a pointer to
        // const MovingTable, and a plain MovingTable pointer would not match.
        r.context = static_cast<const MovingTable*>(&moving);
        engine::ReadRecord(*record, config, r);
        // The reader is declared before the table and so outlives it; clearing the context keeps
        // it from holding a dangling pointer.
        r.context.reset();
    }
    // A record with errors may be partly filled, so it is dropped and the whole list of errors is
    // returned instead.
    if (r.Failed()) return r.Errors();
    return config;
}

}  // namespace

// Works in stages, each needing the one before: syntax, then fields and their rules, then template
// components. A document with a field error therefore reports no component misfits until that
// error is gone.
engine::Result<GameProcessConfig> ParseGameProcessConfig(std::string_view text, std::string_view sourceName,
                                                         const TemplateComponentCheck& check) {
    const std::string file(sourceName);
    engine::Result<json> document = engine::ParseJson(text, file);
    if (!document) return document.Errors();
    engine::Result<GameProcessConfig> config = ReadDocument(document.Value(), file);
    if (!config || !check) return config;
    std::vector<LoadError> misfits = ValidateTemplateComponents(config.Value(), sourceName, check);
    if (!misfits.empty()) return misfits;
    return config;
}

engine::Result<GameProcessConfig> LoadGameProcessConfig(const std::filesystem::path& file,
                                                        const TemplateComponentCheck& check) {
    // The path text also names the source in errors, so read failures and parse failures show the
    // same file.
    const std::string name = file.string();
    engine::Result<std::string> text = engine::ReadTextFile(file, name);
    if (!text) return text.Errors();
    return ParseGameProcessConfig(text.Value(), name, check);
}

// ------------------------------------------------------------------ 2. the template check

std::vector<LoadError> ValidateTemplateComponents(const GameProcessConfig& config,
                                                  std::string_view sourceName,
                                                  const TemplateComponentCheck& check) {
    std::vector<LoadError> errors;
    // Calling an empty std::function throws, so without a check there is nothing to report.
    if (!check) return errors;
    auto verify = [&](const TemplateRef& ref, const std::string& path, std::string_view component) {
        // Empty references are skipped: where a template is mandatory, the field checks have
        // already refused an empty one during reading.
        if (ref.IsNone() || check(ref.Name, component)) return;
        errors.push_back(
            {std::string(sourceName), path,
             fmt::format("template \"{}\" does not exist or carries no {} component", ref.Name, component)});
    };
    // Adds the list position to the pointer, so the third food template is reported at the list's
    // path followed by /2.
    auto each = [&](const std::vector<TemplateRef>& refs, const std::string& path,
                    std::string_view component) {
        for (size_t i = 0; i < refs.size(); ++i) verify(refs[i], path + "/" + std::to_string(i), component);
    };
    const auto& characters = config.CharacterSettings();
    each(characters.ParentPrefabs(), Path({CONFIG, Key::CHARACTERS, Key::PARENT_PREFABS}),
         "ParentController");
    each(characters.ChildPrefabs(), Path({CONFIG, Key::CHARACTERS, Key::CHILD_PREFABS}), "ChildController");
    each(config.FoodDistributionSettings().FoodPrefabs(), Path({CONFIG, Key::FOOD, Key::FOOD_PREFABS}),
         "FoodItem");
    verify(config.GameItemSettings().MoneyItemPrefab(), Path({CONFIG, Key::ITEMS, Key::MONEY_PREFAB}),
           "MoneyItem");
    // The helper template goes through the same test, but only when one is named, so a
    // configuration without helpers passes.
    verify(config.HelperSettings().HelperPrefab(), Path({CONFIG, Key::HELPERS, Key::HELPER_PREFAB}),
           "HelperController");
    return errors;
}

// ------------------------------------------------------------------ 3. the debug-log writer

nlohmann::ordered_json ToJson(const GameProcessConfig& config) {
    // The inner braces form a key and value pair, which makes the result an object with one
    // member. No movement table is written; ReadDocument accepts its absence, and ReadMoving takes
    // the inline records through its object branch.
    return {{CONFIG, engine::WriteRecord(config)}};
}

}  // namespace Services::Data::GameSettings
