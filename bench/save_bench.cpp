// The saved room document at scale: what one level does with it (four rooms load their records, the
// teardown saves all four) against a single read of it. The level should cost about one read plus one
// write, however many records the document holds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/RoomDataProvider.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

using namespace Services::Data::Player;
using LevelEnvironment::Room::VisitRoomType;
using RoomInfo::InteractionSlotData;
using RoomInfo::SlotState;

namespace {

constexpr VisitRoomType ROOMS[] = {VisitRoomType::BATHROOM, VisitRoomType::PLAYGROUND,
                                   VisitRoomType::DINING_ROOM, VisitRoomType::BEDROOM};

// A store (in memory for the run, committed once) holding `records` slot records spread over four rooms.
struct SavedGame {
    explicit SavedGame(int records) : store(dir / "prefs.sqlite") {
        engine::PreferenceStore::SetCurrent(&store);
        RoomSlotData rooms;
        for (VisitRoomType type : ROOMS) {
            std::vector<InteractionSlotData> slots;
            for (int i = 0; i < records / 4; ++i) slots.push_back({i % 7, i, 10 * i, SlotState::CLOSE});
            rooms.emplace_back(type, std::move(slots));
        }
        RoomDataProvider().Save(rooms);
    }
    ~SavedGame() {
        engine::PreferenceStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kg-save-bench-" + std::to_string(getpid()));
    engine::PreferenceStore store;
};

}  // namespace

static void BM_RoomDocumentOneRead(benchmark::State& state) {
    SavedGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RoomDataProvider provider;
        benchmark::DoNotOptimize(provider.Load(VisitRoomType::BATHROOM));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoomDocumentOneRead)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_RoomDocumentOneLevel(benchmark::State& state) {
    engine::log::SetConsoleLevel(engine::LogLevel::Error);  // the level's save is left pending on purpose
    SavedGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RoomDataProvider provider;  // one level's
        RoomSlotData rooms;
        for (VisitRoomType type : ROOMS) rooms.emplace_back(type, provider.Load(type));
        rooms[0].second[0].CurrentState = SlotState::WORK;  // the player bought something
        provider.Save(rooms, /*flush=*/false);
        benchmark::DoNotOptimize(game.store.GetString("RoomData").size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoomDocumentOneLevel)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
