/*
 * Turns the stored room text into slot records and back, and supplies default records where
 * nothing is saved. Reads go from Load through GetSavedData to StoredDocument, which parses the
 * text only when it differs from the cached one. Save takes the same path to get the existing
 * rooms, merges the new ones in, then replaces both the stored text and the cache. Without the
 * saved flag, neither reads the stored document. The price rule must be set before default records
 * are made, since they take their prices from it.
 */
#include "data/RoomDataProvider.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "data/PreferenceAccess.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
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

// The "Slots" member: the records of each room type under its decimal key, in the document's order.
struct SlotsByRoom {
    std::vector<std::string> keys;  // as read, one per entry of `rooms`
    RoomSlotData rooms;
};

// The whole stored document.
struct RoomDocument {
    SlotsByRoom Slots;

    static void Reflect(engine::RecordType<RoomDocument>& t) {
        t.Field("Slots", &RoomDocument::Slots).Required();
    }
};

// Fills `keys` and `rooms` in step, so an index found in one is valid in the other. A bad entry is
// skipped in both and makes the result false, while the loop goes on to the remaining entries.
bool EngineReadValue(const nlohmann::json& j, SlotsByRoom& out, engine::FieldReader& r) {
    if (!j.is_object()) return r.Expected("an object of room types", j);
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        auto scope = r.Enter(key);
        unsigned type = 0;
        // from_chars stops at the first character that is no digit, so comparing `end` with the
        // key's end refuses "12x"; "256" parses but is refused by the range test before the cast.
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), type);
        if (key.empty() || error != std::errc() || end != key.data() + key.size() || type > 255) {
            ok = r.Fail("a room type must be a decimal number from 0 to 255");
            continue;
        }
        std::vector<InteractionSlotData> records;
        if (!engine::detail::ReadValue(it.value(), records, r)) {
            ok = false;
            continue;
        }
        out.keys.push_back(key);
        out.rooms.emplace_back(static_cast<VisitRoomType>(type), std::move(records));
    }
    return ok;
}

// The keys come from the room types alone, so `keys` may stay empty when writing, as WriteDocument
// leaves it.
nlohmann::ordered_json EngineWriteValue(const SlotsByRoom& slots) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [type, records] : slots.rooms)
        out[std::to_string(static_cast<unsigned>(type))] = engine::detail::WriteValue(records);
    return out;
}

// The records, or the first problem of the text (its file "RoomData").
engine::Result<RoomSlotData> ParseDocument(const std::string& text) {
    // Read in the document's order of room types, so that a save writes them back in the same order.
    engine::Result<Json> parsed = engine::ParseJson<Json>(text, std::string(ROOM_DATA));
    if (!parsed) return parsed.Error();
    RoomDocument document;
    if (std::optional<engine::LoadError> error =
            engine::ReadRecord(nlohmann::json(parsed.Value()), document, std::string(ROOM_DATA)))
        return *std::move(error);
    // The reader walks the keys sorted; the stored order is the parsed document's.
    const std::vector<std::string>& keys = document.Slots.keys;
    RoomSlotData rooms;
    rooms.reserve(keys.size());
    // Each key was either recorded or made the read fail, so the search finds it here. With "5"
    // stored before "12", the sorted `keys` are "12", "5"; the walk takes index 1, then 0, and
    // gives rooms 5, 12 again.
    for (const auto& [key, unused] : parsed.Value().at("Slots").items()) {
        const auto index = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
        rooms.push_back(std::move(document.Slots.rooms[index]));
    }
    return rooms;
}

std::string WriteDocument(const RoomSlotData& rooms) {
    RoomDocument document;
    document.Slots.rooms = rooms;
    return engine::WriteRecord(document).dump();
}

}  // namespace

// All four fields are required, so one record lacking a field makes the whole document count as
// not parsing.
void RoomInfo::InteractionSlotData::Reflect(engine::RecordType<InteractionSlotData>& t) {
    t.Field("Level", &InteractionSlotData::Level)
        .Required()
        .Field("ID", &InteractionSlotData::ID)
        .Required()
        .Field("Price", &InteractionSlotData::Price)
        .Required()
        .Field("CurrentState", &InteractionSlotData::CurrentState)
        .Required();
}

// The base class is built before `_error`, so the message reads `error` before it is moved from.
RoomDataParseError::RoomDataParseError(engine::LoadError error)
    : std::runtime_error(fmt::format("the saved room document under \"{}\" does not parse: {}{}", ROOM_DATA,
                                     error.path.empty() ? "" : error.path + ": ", error.message)),
      _error(std::move(error)) {}

// Affects only default records made afterwards; saved records keep the price stored with them.
void RoomDataProvider::SetConfig(int minSlotPrice, int slotPriceMultiplier) {
    _minSlotPrice = minSlotPrice;
    _slotPriceMultiplier = slotPriceMultiplier;
}

bool RoomDataProvider::IsExistSavedRoomData() {
    return CurrentStore().GetInt(SAVE_ROOM_DATA_EXIST_KEY, 0) != 0;
}

std::vector<InteractionSlotData> RoomDataProvider::GetDefaultData(int count) const {
    // The first two records are added unconditionally, so the result can be longer than the count
    // asked for.
    count = std::max(count, 2);
    std::vector<InteractionSlotData> records;
    records.reserve(count);
    records.push_back({0, 0, _minSlotPrice, SlotState::WORK});
    records.push_back({0, 1, _minSlotPrice, SlotState::CAN_BUY});
    // With a minimum price of 25 and a multiplier of 2, slot 2 costs 100 and slot 3 costs 150.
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

// The reference points into the cache and holds only until the document is next replaced, so
// callers copy what they keep.
const RoomSlotData& RoomDataProvider::StoredDocument() const {
    std::string text = CurrentStore().GetString(ROOM_DATA, "");
    // A failed parse is cached too: the same bad text is not parsed again, but each call still
    // throws.
    if (!_document || _document->text != text) {
        Document fresh;
        engine::Result<RoomSlotData> parsed = ParseDocument(text);
        if (parsed)
            fresh.rooms = std::move(parsed.Value());
        else
            fresh.error = parsed.Error();
        fresh.text = std::move(text);
        _document = std::move(fresh);
    }
    if (!_document->rooms) {
        std::string copy = PreserveCorruptDocument();
        RoomDataParseError error(_document->error);
        engine::log::Error("[ROOM DATA] {}; the text is kept under \"{}\"", error.what(), copy);
        throw error;
    }
    return *_document->rooms;
}

std::vector<InteractionSlotData> RoomDataProvider::GetSavedData(VisitRoomType roomType) const {
    // Tested first, so that a missing document is reported differently from one that does not
    // parse.
    if (!CurrentStore().HasKey(ROOM_DATA))
        throw std::invalid_argument(fmt::format("Type {} not found!!!", ROOM_TYPE_NAME));
    for (const auto& [type, records] : StoredDocument())
        if (type == roomType) return records;
    // A room type that no earlier level saved starts like a room without any save.
    return GetDefaultData(SLOT_DEFAULT_COUNT);
}

// With two working records and a count of 4, slot 2 becomes buyable at its default price and slot
// 3 closed.
std::vector<InteractionSlotData> RoomDataProvider::FitToSlots(std::vector<InteractionSlotData> records,
                                                              size_t count) const {
    if (records.size() >= count) return records;
    const std::vector<InteractionSlotData> defaults = GetDefaultData(static_cast<int>(count));
    for (size_t i = records.size(); i < count; ++i) {
        // Worked out anew on each pass because the record just added counts as well: once one is
        // buyable, the rest are closed.
        const bool allWork = std::all_of(records.begin(), records.end(), [](const InteractionSlotData& r) {
            return r.CurrentState == SlotState::WORK;
        });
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

// An unreadable stored document throws out of StoredDocument before the room text or the flag is
// written.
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
    // Known rooms are replaced in place and new ones appended: stored 5, 12 merged with 12, 3
    // gives 5, 12, 3.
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
    // Caching the text with its records spares the next read a parse, as the store then holds this
    // same text.
    _document = std::move(written);
    // Before the flush, so the flag lands in the same commit as the document.
    store.SetInt(SAVE_ROOM_DATA_EXIST_KEY, 1);
    // Without a flush the result is true, though nothing has been committed yet.
    return !flush || store.Save();
}

std::string RoomDataProvider::PreserveCorruptDocument() {
    return KeepCopyOf(ROOM_DATA, ROOM_DATA_CORRUPT);
}

}  // namespace Services::Data::Player
