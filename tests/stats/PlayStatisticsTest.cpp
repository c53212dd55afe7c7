// The play statistics on the real first level: a level played again in the same run gets figures of its
// own, so the station overlay shows the slots bought this time, not those of the earlier play.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "frame/GameProcess.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/IPurchasable.h"
#include "rooms/InteractionRoom.h"
#include "stats/PlayStatistics.h"
#include "stats/StationTable.h"
#include "support/GameFixture.h"

namespace {

using Services::Data::Player::RoomInfo::SlotState;

class PlayStatisticsTest : public testing_support::GameFixture {
  protected:
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            E().StepFrame();
            stats.Sample(E());
        }
    }
    Stats::PlayStatistics stats;
};

TEST_F(PlayStatisticsTest, ALevelPlayedAgainHasFiguresOfItsOwn) {
    MakeSingletons();
    Enter("Level1");
    Play(60);
    // Three more slots of the first room start working (as bought), then the level is left.
    auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
    ASSERT_NE(process, nullptr);
    const auto* first = process->Rooms().at(0);
    const auto slots = first->InteractionSlots();
    ASSERT_GE(slots.size(), 4u);
    for (size_t i = 1; i < 4; ++i)
        if (auto* purchasable = dynamic_cast<LevelEnvironment::Room::IPurchasable*>(slots[i]))
            purchasable->StartWork();
    Play(60);
    auto rows = Stats::StationTable(stats);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(std::count(rows[1][3].begin(), rows[1][3].end(), '%'), 4) << rows[1][3];
    EXPECT_EQ(stats.Purchases().size(), 3u);

    // Played again from the default rooms: one working slot per room, none of the earlier three.
    LeaveLevel();
    Store().DeleteKey("RoomData");
    Enter("Level1");
    Play(60);
    rows = Stats::StationTable(stats);
    ASSERT_EQ(rows.size(), 5u);
    for (size_t r = 1; r < rows.size(); ++r)
        EXPECT_EQ(std::count(rows[r][3].begin(), rows[r][3].end(), '%'), 1)
            << rows[r][0] << ": " << rows[r][3];
    EXPECT_EQ(stats.Rooms().size(), 8u) << "four rooms for each play";
    EXPECT_EQ(stats.Purchases().size(), 3u) << "slots loaded as working are no purchase";
    for (const Stats::RoomStats* room : stats.CurrentRooms()) EXPECT_EQ(room->visit, 2) << room->room;
}

}  // namespace
