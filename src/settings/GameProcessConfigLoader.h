// Reading the configuration asset (assets/config/GameProcessConfig.json).
//
// The document holds two members:
//   "MovingSettings":    { name: { "_speed": ..., "_rotationSpeed": ... }, ... }   shared movement records
//   "GameProcessConfig": the configuration record, keyed by its field names ("_controlTimeScale",
//                        "playerSettings", "characterSettings", ...).
// A movement field ("_movingSettings", "_moving") holds either the name of a shared record, so that
// every setting naming it shares one record, or an inline record of its own. Templates are given by
// asset name; a task's "_roomType" is a room name ("BATHROOM" ... "EXIT") or its number 0 to 4. A field
// left out keeps its creation-time value (designer-set fields: zero, false, empty); a field the record
// does not have, or a key given twice, is an error.
//
// Checks, each reported with file, JSON pointer and reason: value types; at least one child, parent and
// food template and a money template; a task list that names each room once, has a progress of at
// least 1 for every real task and ends with EXIT; no negative delays, capacities, prices or times;
// capacities, counts and speeds at least 1 (or above 0). All errors of a document are reported
// together; a document with any error loads nothing. The fields, their ranges and rules are the records'
// Reflect tables (settings/*.h): a new tuning field is a member and one line there.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/LoadError.h"
#include "settings/GameProcessConfig.h"

namespace Services::Data::GameSettings {

// Answers whether the template of that asset name exists and carries a component of that type
// ("ChildController", "ParentController", "FoodItem", "MoneyItem").
using TemplateComponentCheck =
    std::function<bool(std::string_view templateName, std::string_view componentTypeName)>;

// Reads and checks the asset at `file`. With `check`, also checks the templates' components.
engine::Result<GameProcessConfig> LoadGameProcessConfig(const std::filesystem::path& file,
                                                        const TemplateComponentCheck& check = nullptr);

// The same from text; `sourceName` stands for the file in errors.
engine::Result<GameProcessConfig> ParseGameProcessConfig(std::string_view text, std::string_view sourceName,
                                                         const TemplateComponentCheck& check = nullptr);

// Checks that each referenced template carries the component its user needs. The effect template is
// not checked (nothing uses it). Errors name the template's place in the document.
std::vector<engine::LoadError> ValidateTemplateComponents(const GameProcessConfig& config,
                                                          std::string_view sourceName,
                                                          const TemplateComponentCheck& check);

// The configuration as a document of the asset's form, movement records written inline (for the debug
// log; parsing it gives an equal configuration).
nlohmann::ordered_json ToJson(const GameProcessConfig& config);

}  // namespace Services::Data::GameSettings
