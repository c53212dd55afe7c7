#include "data/RoomDataProvider.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/PreferenceAccess.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "settings/ConstPrm.h"

namespace Services::Data::Player {
namespace {

using LevelEnvironment::Room::VisitRoomType;
using RoomInfo::InteractionSlotData;
using RoomInfo::SlotState;
using Json = nlohmann::ordered_json;

using ConstPrm::PrefsKey::ROOM_DATA;
using ConstPrm::PrefsKey::SAVE_ROOM_DATA_EXIST_KEY;
// The name of the room-type enumeration as the "not found" error gives it.
constexpr const char* ROOM_TYPE_NAME = "LevelEnvironment.Room.VisitRoomType";

[[noreturn]] void Malformed(const std::string& where, std::string_view problem) {
    throw RoomDataParseError(fmt::format("the saved room document under \"{}\" does not parse: {}: {}",
                                         ROOM_DATA, where, problem));
}

// The object must hold exactly these members.
void ExpectMembers(const Json& object, const std::string& where, std::initializer_list<const char*> names) {
    if (!object.is_object()) Malformed(where, "expected an object");
    for (const char* name : names)
        if (!object.contains(name)) Malformed(where, fmt::format("member \"{}\" is missing", name));
    if (object.size() != names.size()) Malformed(where, "unexpected members");
}

std::int64_t ReadInteger(const Json& object, const std::string& where, const char* name, std::int64_t min,
                         std::int64_t max) {
    const Json& value = object.at(name);
    std::string path = fmt::format("{}.{}", where, name);
    if (!value.is_number_integer()) Malformed(path, "expected an integer");
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                   : value.get<std::int64_t>() < min || value.get<std::int64_t>() > max)
        Malformed(path, fmt::format("{} is out of range {}..{}", value.dump(), min, max));
    return value.get<std::int64_t>();
}

RoomSlotData ParseDocument(const std::string& text) {
    engine::Result<Json> parsed = engine::ParseJson<Json>(text, std::string(ROOM_DATA));
    if (!parsed) {
        const engine::LoadError& e = parsed.Error();
        Malformed(e.path.empty() ? std::string("JSON") : "JSON " + e.path, e.message);
    }
    const Json& document = parsed.Value();
    ExpectMembers(document, "document", {"Slots"});
    const Json& slots = document["Slots"];
    if (!slots.is_object()) Malformed("Slots", "expected an object");

    RoomSlotData rooms;
    for (const auto& [key, array] : slots.items()) {
        const std::string where = fmt::format("Slots.\"{}\"", key);
        unsigned type = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), type);
        if (key.empty() || error != std::errc() || end != key.data() + key.size() || type > 255)
            Malformed(where, "a room type must be a decimal number from 0 to 255");
        if (!array.is_array()) Malformed(where, "expected an array of slot records");

        std::vector<InteractionSlotData> records;
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string at = fmt::format("{}[{}]", where, i);
            const Json& r = array[i];
            ExpectMembers(r, at, {"Level", "ID", "Price", "CurrentState"});
            constexpr std::int64_t MIN = std::numeric_limits<int>::min(),
                                   MAX = std::numeric_limits<int>::max();
            records.push_back({static_cast<int>(ReadInteger(r, at, "Level", MIN, MAX)),
                               static_cast<int>(ReadInteger(r, at, "ID", MIN, MAX)),
                               static_cast<int>(ReadInteger(r, at, "Price", MIN, MAX)),
                               static_cast<SlotState>(ReadInteger(r, at, "CurrentState", 0, 255))});
        }
        rooms.emplace_back(static_cast<VisitRoomType>(type), std::move(records));
    }
    return rooms;
}

// Written directly rather than through a JSON tree: a document of a million records is then one string,
// not a tree many times its size. Room types are unique in `rooms` (Save merges by type).
std::string WriteDocument(const RoomSlotData& rooms) {
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out), R"({{"Slots":{{)");
    for (std::size_t room = 0; room < rooms.size(); ++room) {
        const auto& [type, records] = rooms[room];
        fmt::format_to(std::back_inserter(out), R"({}"{}":[)", room ? "," : "", static_cast<unsigned>(type));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const InteractionSlotData& r = records[i];
            fmt::format_to(std::back_inserter(out),
                           R"({}{{"Level":{},"ID":{},"Price":{},"CurrentState":{}}})", i ? "," : "", r.Level,
                           r.ID, r.Price, static_cast<unsigned>(r.CurrentState));
        }
        out.push_back(']');
    }
    fmt::format_to(std::back_inserter(out), "}}}}");
    return fmt::to_string(out);
}

}  // namespace

void RoomDataProvider::SetConfig(int minSlotPrice, int slotPriceMultiplier) {
    _minSlotPrice = minSlotPrice;
    _slotPriceMultiplier = slotPriceMultiplier;
}

bool RoomDataProvider::IsExistSavedRoomData() {
    return CurrentStore().GetInt(SAVE_ROOM_DATA_EXIST_KEY, 0) != 0;
}

std::vector<InteractionSlotData> RoomDataProvider::GetDefaultData(int count) const {
    count = std::max(count, 2);
    std::vector<InteractionSlotData> records;
    records.reserve(count);
    records.push_back({0, 0, _minSlotPrice, SlotState::WORK});
    records.push_back({0, 1, _minSlotPrice, SlotState::CAN_BUY});
    for (int i = 2; i < count; ++i) {
        // Wraps like 32-bit integer arithmetic instead of overflowing.
        auto price = static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(_minSlotPrice) *
                     static_cast<std::uint32_t>(_slotPriceMultiplier);
        records.push_back({0, i, static_cast<int>(price), SlotState::CLOSE});
    }
    return records;
}

std::vector<InteractionSlotData> RoomDataProvider::Load(VisitRoomType roomType) const {
    if (!IsExistSavedRoomData()) return GetDefaultData(SLOT_DEFAULT_COUNT);
    return GetSavedData(roomType);
}

const RoomSlotData& RoomDataProvider::StoredDocument() const {
    std::string text = CurrentStore().GetString(ROOM_DATA, "");
    if (!_document || _document->text != text) {
        Document fresh;
        try {
            fresh.rooms = ParseDocument(text);
        } catch (const RoomDataParseError& e) {
            fresh.error = e.what();
        }
        fresh.text = std::move(text);
        _document = std::move(fresh);
    }
    if (!_document->rooms) {
        std::string copy = PreserveCorruptDocument();
        engine::log::Error("[ROOM DATA] {}; the text is kept under \"{}\"", _document->error, copy);
        throw RoomDataParseError(_document->error);
    }
    return *_document->rooms;
}

std::vector<InteractionSlotData> RoomDataProvider::GetSavedData(VisitRoomType roomType) const {
    if (!CurrentStore().HasKey(ROOM_DATA))
        throw std::invalid_argument(fmt::format("Type {} not found!!!", ROOM_TYPE_NAME));
    for (const auto& [type, records] : StoredDocument())
        if (type == roomType) return records;
    // A room type that no earlier level saved starts like a room without any save.
    return GetDefaultData(SLOT_DEFAULT_COUNT);
}

std::vector<InteractionSlotData> RoomDataProvider::FitToSlots(std::vector<InteractionSlotData> records,
                                                             size_t count) const {
    if (records.size() >= count) return records;
    const std::vector<InteractionSlotData> defaults = GetDefaultData(static_cast<int>(count));
    for (size_t i = records.size(); i < count; ++i) {
        const bool allWork = std::all_of(records.begin(), records.end(),
                                         [](const InteractionSlotData& r) { return r.CurrentState == SlotState::WORK; });
        InteractionSlotData record = defaults[i];
        record.ID = static_cast<int>(i);
        record.CurrentState = i == 0 ? SlotState::WORK : allWork ? SlotState::CAN_BUY : SlotState::CLOSE;
        records.push_back(record);
    }
    return records;
}

std::vector<InteractionSlotData> RoomDataProvider::LoadTutorData() const {
    return {{0, 0, _minSlotPrice, SlotState::CAN_BUY}};
}

bool RoomDataProvider::Save(const RoomSlotData& slotData, bool flush) {
    engine::PreferenceStore& store = CurrentStore();
    RoomSlotData rooms;
    if (IsExistSavedRoomData()) {
        if (store.HasKey(ROOM_DATA))
            rooms = StoredDocument();
        else
            engine::log::Warning(
                "[ROOM DATA] the saved flag is set but \"{}\" is missing; starting a new document",
                ROOM_DATA);
    }
    for (const auto& entry : slotData) {
        auto it =
            std::find_if(rooms.begin(), rooms.end(), [&](const auto& r) { return r.first == entry.first; });
        if (it != rooms.end())
            it->second = entry.second;
        else
            rooms.push_back(entry);
    }
    Document written;
    written.text = WriteDocument(rooms);
    written.rooms = std::move(rooms);
    store.SetString(ROOM_DATA, written.text);
    _document = std::move(written);
    // Before the flush, so the flag lands in the same commit as the document.
    store.SetInt(SAVE_ROOM_DATA_EXIST_KEY, 1);
    return !flush || store.Save();
}

std::string RoomDataProvider::PreserveCorruptDocument() {
    return KeepCopyOf(ROOM_DATA, ROOM_DATA_CORRUPT);
}

}  // namespace Services::Data::Player
