// Readers and checks of the configuration's fields that the engine's record reader does not have: shared
// movement records by name, template lists, the task list and the price rule. The records name them in
// their Reflect tables; LoadGameProcessConfig sets the reader's context to the document's movement table.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "settings/MovingSettings.h"
#include "settings/TemplateRef.h"
#include "settings/VisitRoomType.h"

namespace Services::Data::GameSettings {

class ChildValueTask;
class SlotPriceSettings;

// The document's "MovingSettings": shared movement records by name. The reader's context holds a
// `const MovingTable*` while the configuration record is read.
using MovingTable = std::map<std::string, MovingSettingsPtr, std::less<>>;

// A movement field: the name of a shared record (every setting naming it shares it) or a record of its own.
bool ReadMoving(const nlohmann::json& value, MovingSettingsPtr& out, engine::FieldReader& r);
// A room type by name ("BATHROOM" ... "EXIT") or number (0 to 4).
bool ReadRoomType(const nlohmann::json& value, LevelEnvironment::Room::VisitRoomType& out,
                  engine::FieldReader& r);

// At least one template, none of them empty: "needs at least one child template".
std::function<bool(const std::vector<TemplateRef>&, engine::FieldReader&, bool)> AtLeastOne(std::string what);
// A template that must be named: "a money template is required".
std::function<bool(const TemplateRef&, engine::FieldReader&, bool)> Required(std::string what);

// Each room once, EXIT last and only last.
bool CheckTaskList(const std::vector<ChildValueTask>& tasks, engine::FieldReader& r, bool given);
// A real task completes (progress at least 1); EXIT never does.
bool CheckTask(const ChildValueTask& task, engine::FieldReader& r, const nlohmann::json* fields);
// The price of the last default slot fits 32 bits.
bool CheckPriceRule(const SlotPriceSettings& prices, engine::FieldReader& r, const nlohmann::json* fields);

}  // namespace Services::Data::GameSettings
