// Saved slot records of every room type, kept as one JSON document under "RoomData" with the saved flag
// "SaveRoomDataExist" (int, 1 once a room save has been written).
//
// The document is compact, {"Slots":{"<room type as decimal>":[{"Level":..,"ID":..,"Price":..,
// "CurrentState":..},...],...}}, its room types in the order they were first stored. A save merges into the
// stored document: room types it does not mention keep their arrays.
//
// The saved flag is written before the document is flushed, so document and flag always land in the same
// commit: a crash can lose a whole save but never leave a document without its flag. A stored document that
// does not parse is never thrown away: before Load or Save reports it, the text is kept under
// "RoomDataCorrupt" (see PreserveCorruptDocument).
//
// A provider reads the stored document once: it keeps the parsed records (or the parse error) with the text
// they came from, and parses again only when the store holds another text. A level (one provider) thus
// parses its document once for all its rooms and its save, however large it is.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/InteractionSlotData.h"
#include "engine/LoadError.h"
#include "settings/VisitRoomType.h"

namespace Services::Data::Player {

// Room type -> its slot records, in the order the rooms were visited. A later entry of a room type replaces
// an earlier one.
using RoomSlotData =
    std::vector<std::pair<LevelEnvironment::Room::VisitRoomType, std::vector<RoomInfo::InteractionSlotData>>>;

// The stored room document is not valid JSON or not of the room-save form: Error() says where (a JSON
// pointer into the document, whose file is "RoomData") and what; what() is the whole sentence.
class RoomDataParseError : public std::runtime_error {
  public:
    explicit RoomDataParseError(engine::LoadError error);
    const engine::LoadError& Error() const { return _error; }

  private:
    engine::LoadError _error;
};

class RoomDataProvider {
  public:
    static constexpr int SLOT_DEFAULT_COUNT = 6;
    static constexpr const char* ROOM_DATA_CORRUPT = "RoomDataCorrupt";

    // The price rule of default records; the game process sets it before any room loads.
    void SetConfig(int minSlotPrice, int slotPriceMultiplier);

    // The saved records of `roomType`, or SLOT_DEFAULT_COUNT default records when no room save exists or
    // the save holds no array for that room type. Throws std::invalid_argument("Type
    // LevelEnvironment.Room.VisitRoomType not found!!!") when the saved flag is set but the document is
    // missing, RoomDataParseError when the document does not parse.
    std::vector<RoomInfo::InteractionSlotData> Load(LevelEnvironment::Room::VisitRoomType roomType) const;
    // `records` made `count` long for a room of `count` slots: missing records are the default records of
    // their index (for sale when every record before is working, else closed); extra ones are kept (the
    // room ignores them, with a warning).
    std::vector<RoomInfo::InteractionSlotData> FitToSlots(std::vector<RoomInfo::InteractionSlotData> records,
                                                          size_t count) const;
    // The tutorial's records for any room: slot 0 buyable at the minimum price.
    std::vector<RoomInfo::InteractionSlotData> LoadTutorData() const;
    // Merges `slotData` into the stored document and sets the saved flag. With `flush` (the default) the
    // store is saved now; without it both wait for the store's next Save(), so a teardown can commit rooms,
    // flag and money balance at once. Returns false when that save failed (logged by the store, writes kept
    // pending). Throws RoomDataParseError, writing nothing, when the stored document does not parse.
    bool Save(const RoomSlotData& slotData, bool flush = true);

    // `count` default records (at least 2): slot 0 working, slot 1 buyable, both at the minimum price; slot i
    // from 2 on closed at i x minimum price x multiplier (32-bit wrap-around arithmetic).
    std::vector<RoomInfo::InteractionSlotData> GetDefaultData(int count) const;
    static bool IsExistSavedRoomData();

    // Keeps the stored "RoomData" text unchanged under "RoomDataCorrupt" ("RoomDataCorrupt.1", ... when that
    // key already holds another text), as a pending write. Load and Save call it before they report a
    // document that does not parse. Returns the key of the copy, empty when there is no document.
    static std::string PreserveCorruptDocument();

  private:
    struct Document {
        std::string text;                   // the stored text the rest was read from (or written as)
        std::optional<RoomSlotData> rooms;  // none: the text does not parse
        engine::LoadError error;            // why, when it does not
    };

    std::vector<RoomInfo::InteractionSlotData> GetSavedData(
        LevelEnvironment::Room::VisitRoomType roomType) const;
    // The stored document's records, parsed at most once per stored text; keeps a copy of a text that does
    // not parse (PreserveCorruptDocument) and throws RoomDataParseError.
    const RoomSlotData& StoredDocument() const;

    int _minSlotPrice = 25;
    int _slotPriceMultiplier = 1;
    mutable std::optional<Document> _document;  // the last document read or written
};

}  // namespace Services::Data::Player
