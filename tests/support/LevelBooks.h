// The level's books (src/stats/LevelBooks) for the autopilot's tests: a broken book fails the test, and
// the station overlay is checked against the level's rooms as it is now (their queues, and a busy share
// for every bought slot).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "frame/GameProcess.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "stats/LevelBooks.h"
#include "stats/PlayStatistics.h"
#include "stats/StationTable.h"

namespace testing_support {

class LevelBooks {
  public:
    bool Watch(engine::Engine& engine, const Stats::PlayStatistics& stats) {
        _engine = &engine;
        return _books.Watch(engine, stats);
    }

    // Checks the level now; call when Watch said it runs.
    void Check(const Stats::PlayStatistics& stats) {
        using Services::Data::Player::RoomInfo::SlotState;
        const int before = _books.Checks();
        if (const auto broken = _books.Check(stats)) ADD_FAILURE() << broken->ToString();
        checks = _books.Checks();
        bookedChecks = _books.BookedChecks();
        maxObjects = _books.MaxObjects();
        if (checks == before) return;  // nothing to look at

        auto* process = _engine->FindObjectOfType<Gameplay::GameProcess>();
        if (!process) return;
        const auto table = Stats::StationTable(stats);
        EXPECT_EQ(table.size(), process->Rooms().size() + 1);
        for (const auto* room : process->Rooms()) {
            const std::string name = Stats::RoomLabel(std::string(ToString(room->RoomType())));
            const auto row =
                std::find_if(table.begin(), table.end(), [&](const auto& r) { return r[0] == name; });
            if (row == table.end()) {
                ADD_FAILURE() << "no overlay row for " << name;
                continue;
            }
            EXPECT_EQ((*row)[1], std::to_string(room->ChildrenQueue().size())) << name;
            const auto slots = room->InteractionSlots();
            const auto bought = std::count_if(
                slots.begin(), slots.end(), [](const auto* s) { return s && s->State() == SlotState::WORK; });
            EXPECT_EQ(std::count((*row)[3].begin(), (*row)[3].end(), '%'), bought)
                << name << ": " << (*row)[3];
        }
    }

    int checks = 0;        // checks of places and bounds
    int bookedChecks = 0;  // of them, those that checked the coins too
    size_t maxObjects = 0;

  private:
    engine::Engine* _engine = nullptr;
    Stats::LevelBooks _books;
};

}  // namespace testing_support
