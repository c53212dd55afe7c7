/*
 * Turns JSON values into template references, shared movement records and room types, and tests
 * records already read against rules that span several elements or fields. The readers fill their
 * output and return true, or report through the FieldReader and return what Fail gives. AtLeastOne
 * and Required instead build closures that the records' Reflect tables attach to fields.
 * ReadMoving depends on state set elsewhere: the reader's context must already hold the movement
 * table when a record is given by name.
 */
#include "settings/ConfigFields.h"

#include <fmt/format.h>

#include <any>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include "settings/ChildValueTask.h"
#include "settings/SlotPriceSettings.h"

namespace Services::Data::GameSettings {

using LevelEnvironment::Room::VisitRoomType;
using nlohmann::json;

namespace {
// Highest slot index of a room's default records (six slots): its price must fit 32 bits.
constexpr std::int64_t LAST_DEFAULT_SLOT = 5;
}  // namespace

// Null is accepted and means no template; whether that is allowed is left to Required or
// AtLeastOne on the field. The output is cleared first, so neither null nor a wrong type leaves an
// earlier name behind.
bool EngineReadValue(const json& value, TemplateRef& out, engine::FieldReader& r) {
    out = {};
    if (value.is_null()) return true;
    if (!value.is_string())
        return r.Fail(
            fmt::format("expected a template name (string), got {}", engine::FieldReader::KindOf(value)));
    out.Name = value.get<std::string>();
    return true;
}

// An empty reference is written as null, which EngineReadValue reads back as an empty reference.
nlohmann::ordered_json EngineWriteValue(const TemplateRef& ref) {
    return ref.IsNone() ? nlohmann::ordered_json() : nlohmann::ordered_json(ref.Name);
}

bool ReadMoving(const json& value, MovingSettingsPtr& out, engine::FieldReader& r) {
    if (value.is_string()) {
        const std::string& name = value.get_ref<const std::string&>();
        // The pointer form of any_cast yields null instead of throwing when the context is empty
        // or holds another type. In that case, as with a null table, the name is reported as
        // unknown.
        if (const auto* table = std::any_cast<const MovingTable*>(&r.context); table && *table)
            if (auto it = (*table)->find(name); it != (*table)->end()) {
                // Copies the shared pointer, not the record, so settings that give the same name
                // hold the same object.
                out = it->second;
                return true;
            }
        return r.Fail(fmt::format("no shared MovingSettings record named \"{}\"", name));
    }
    if (value.is_object()) return engine::detail::ReadValue(value, out, r);
    return r.Fail(fmt::format("expected the name of a shared MovingSettings record or a record, got {}",
                              engine::FieldReader::KindOf(value)));
}

bool ReadRoomType(const json& value, VisitRoomType& out, engine::FieldReader& r) {
    using LevelEnvironment::Room::VISIT_ROOM_TYPE_NAMES;
    // The accepted numbers follow the name table: five names make 4 the highest.
    constexpr std::uint64_t LAST = std::size(VISIT_ROOM_TYPE_NAMES) - 1;
    std::optional<VisitRoomType> parsed;
    if (value.is_string()) parsed = LevelEnvironment::Room::VisitRoomTypeFromString(value.get<std::string>());
    // The JSON parser stores a negative number as signed and 2.0 as floating point, so both are
    // refused here. The range is tested on the 64-bit value before the cast, so a huge number
    // cannot be narrowed into a valid room.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= LAST)
        parsed = static_cast<VisitRoomType>(value.get<std::uint64_t>());
    if (!parsed) {
        std::string names;  // "BATHROOM, PLAYGROUND, DINING_ROOM, BEDROOM, EXIT"
        for (const engine::EnumName& n : VISIT_ROOM_TYPE_NAMES)
            names += fmt::format("{}{}", names.empty() ? "" : ", ", n.name);
        return r.Fail(fmt::format("expected a room type ({} or 0 to {}), got {}", names, LAST,
                                  value.dump().substr(0, 80)));
    }
    out = *parsed;
    return true;
}

// The closure owns its copy of the text because it runs after this call has returned. It goes
// through the whole list, so two empty names give two errors, each with its own index.
std::function<bool(const std::vector<TemplateRef>&, engine::FieldReader&, bool)> AtLeastOne(
    std::string what) {
    return [what = std::move(what)](const std::vector<TemplateRef>& refs, engine::FieldReader& r, bool) {
        if (refs.empty()) return r.Fail(fmt::format("needs at least one {}", what));
        bool ok = true;
        for (size_t i = 0; i < refs.size(); ++i)
            if (refs[i].IsNone()) {
                auto scope = r.Enter(i);
                ok = r.Fail("template name is empty");
            }
        return ok;
    };
}

std::function<bool(const TemplateRef&, engine::FieldReader&, bool)> Required(std::string what) {
    return [what = std::move(what)](const TemplateRef& ref, engine::FieldReader& r, bool) {
        return !ref.IsNone() || r.Fail(fmt::format("{} is required", what));
    };
}

// One pass reports every broken rule. For BATHROOM, EXIT, BATHROOM, index 1 fails because EXIT is
// not last, and index 2 fails twice: BATHROOM is already task 0, and the last task is not EXIT.
bool CheckTaskList(const std::vector<ChildValueTask>& tasks, engine::FieldReader& r, bool) {
    if (tasks.empty()) return r.Fail("the task list is empty; it must end with EXIT");
    bool ok = true;
    std::map<VisitRoomType, size_t> firstUse;
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Both scopes last until the end of the iteration, so errors point at the index and then
        // the field.
        auto index = r.Enter(i);
        auto room = r.Enter("_roomType");
        const VisitRoomType type = tasks[i].RoomType();
        const bool last = i + 1 == tasks.size();
        auto [it, fresh] = firstUse.emplace(type, i);
        // For EXIT, EXIT the first is reported as misplaced and the second only as a repeat.
        if (!fresh)
            ok = r.Fail(fmt::format("{} is already task {}; a child visits each room once",
                                    LevelEnvironment::Room::ToString(type), it->second));
        else if (type == VisitRoomType::EXIT && !last)
            ok = r.Fail("EXIT must be the last task");
        if (last && type != VisitRoomType::EXIT)
            ok = r.Fail(
                fmt::format("the last task must be EXIT, got {}", LevelEnvironment::Room::ToString(type)));
    }
    return ok;
}

bool CheckTask(const ChildValueTask& task, engine::FieldReader& r, const json* fields) {
    // The EXIT task never completes: its progress is not used.
    const bool given = fields && fields->contains("_maxProgress");
    auto scope = r.Enter("_maxProgress");
    // EXIT may keep a progress of 0, while other rooms need 1; a negative value fails for both.
    const long long least = task.RoomType() == VisitRoomType::EXIT ? 0 : 1;
    return task.MaxProgress() >= least ||
           engine::detail::OutOfBound(r, task.MaxProgress(), least, engine::detail::Limit::AtLeast, given);
}

// With a multiplier of 1, a minimum price of 400000000 gives 5 * 400000000 = 2000000000 and
// passes; 500000000 gives 2500000000, above the int limit of 2147483647, and is refused.
bool CheckPriceRule(const SlotPriceSettings& prices, engine::FieldReader& r, const json*) {
    const std::int64_t highest =
        LAST_DEFAULT_SLOT * std::int64_t(prices.MinSlotPrice()) * std::int64_t(prices.SlotPriceMultiplier());
    if (highest <= std::numeric_limits<int>::max()) return true;
    return r.Fail(
        fmt::format("the price rule overflows: slot {} would cost {} coins", LAST_DEFAULT_SLOT, highest));
}

}  // namespace Services::Data::GameSettings
