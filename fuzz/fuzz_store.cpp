// libFuzzer harness: the saved game's file itself (prefs.sqlite) as any bytes, opened by the preference
// store as the game opens it (a file that is no usable store is moved aside and a fresh one started), every
// saved value read by the game's readers, a save written and the file opened again.
#include "FuzzSupport.h"
#include "data/DataManager.h"
#include "engine/PreferenceStore.h"

namespace {

void ReadEverything() {
    using namespace Services::Data;
    using LevelEnvironment::Room::VisitRoomType;
    DataManager saved;
    for (VisitRoomType type : {VisitRoomType::BATHROOM, VisitRoomType::PLAYGROUND, VisitRoomType::DINING_ROOM,
                               VisitRoomType::BEDROOM}) {
        try {
            (void)saved.RoomDataProvider.Load(type);
        } catch (const Player::RoomDataParseError&) {
        } catch (const std::invalid_argument&) {
        }
    }
    (void)saved.GameAnalyticsDataProvider.Load();
    (void)saved.Bank.GetAmountMoney(20);
    (void)saved.LevelTutorial.IsTutorialCompleted();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::ScratchFolder() / "data";
    std::filesystem::remove_all(folder);
    const auto file = folder / engine::PreferenceStore::FILE_NAME;
    fuzz::WriteFile(file, fuzz::Text(data, size));
    {
        engine::PreferenceStore store(file);
        engine::PreferenceStore::SetCurrent(&store);
        ReadEverything();
        store.SetInt("PlayerBank", 7);
        (void)store.Save();
    }
    engine::PreferenceStore again(file);
    engine::PreferenceStore::SetCurrent(&again);
    ReadEverything();
    engine::PreferenceStore::SetCurrent(nullptr);
    return 0;
}
