// libFuzzer harness: the readers of the saved game's values on any text: the room document ("RoomData",
// with its saved flag set), the play statistics ("AnalyticsGameData") and the balance ("PlayerBank"),
// each stored as that text. The store is never saved: the file stays empty.
#include "FuzzSupport.h"
#include "data/DataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/PreferenceStore.h"
#include "frame/GameComponents.h"
#include "settings/ConstPrm.h"

namespace {

engine::PreferenceStore* g_store = nullptr;  // for the whole process, never destroyed

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    Gameplay::RegisterGameComponents(engine::ComponentRegistry::Instance());
    g_store = new engine::PreferenceStore(fuzz::ScratchFolder() / "prefs.sqlite");
    engine::PreferenceStore::SetCurrent(g_store);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Services::Data;
    using LevelEnvironment::Room::VisitRoomType;
    const std::string_view text = fuzz::Text(data, size);
    engine::PreferenceStore& store = *g_store;
    store.DeleteAll();
    store.SetString(ConstPrm::PrefsKey::ROOM_DATA, text);
    store.SetInt(ConstPrm::PrefsKey::SAVE_ROOM_DATA_EXIST_KEY, 1);
    store.SetString(ConstPrm::Analitycs::GAME_DATA, text);
    store.SetString(ConstPrm::PrefsKey::PLAYER_BANK, text);

    DataManager saved;
    Player::RoomSlotData rooms;
    for (VisitRoomType type : {VisitRoomType::BATHROOM, VisitRoomType::PLAYGROUND, VisitRoomType::DINING_ROOM,
                               VisitRoomType::BEDROOM}) {
        try {
            rooms.emplace_back(type, saved.RoomDataProvider.Load(type));
        } catch (const Player::RoomDataParseError&) {
        } catch (const std::invalid_argument&) {
        }
    }
    try {
        saved.RoomDataProvider.Save(rooms, /*flush=*/false);
    } catch (const Player::RoomDataParseError&) {
    }
    auto statistics = saved.GameAnalyticsDataProvider.Load();
    (void)statistics;
    (void)saved.Bank.GetAmountMoney(20);
    return 0;
}
