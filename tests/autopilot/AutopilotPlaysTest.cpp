// The autopilot on the shipped game: from a fresh saved game it plays the tutorial and then the first
// level to completion by the stick alone, lets the win screen continue and goes on into the second
// level, whose rooms start again from the defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotView.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "stats/PlayStatistics.h"
#include "stats/StationTable.h"
#include "characters/player/ChildrenStorage.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/CashBox.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"
#include "support/GameFixture.h"
#include "support/ShippedConfig.h"

#include <algorithm>
#include <set>

namespace {

// Game seconds the tuned economy allows for a level (30 minutes), a margin for an unlucky run, and what
// the tutorial may take before it (a new player is sent there first).
constexpr double LEVEL_BUDGET = 30 * 60.0;
constexpr double MARGIN = 5 * 60.0;
constexpr double TUTORIAL_BUDGET = 10 * 60.0;

using Gameplay::Characters::Children::IChild;
using Services::Data::Player::RoomInfo::SlotState;

// Coins a parent pays for a child taken home.
constexpr int PAYMENT = LevelEnvironment::Room::Lobby::ChildrenReturnArea::PAYMENT_SUM;
// Coins that may be on their way at one moment: a parent's payment, a few from the cash box to the
// player's hands.
constexpr int IN_FLIGHT = 12;

class AutopilotPlaysTest : public testing_support::GameFixture, public testing::WithParamInterface<std::uint64_t> {
  protected:
    // The first level's books and places, checked while it runs: every coin the rules made (the start
    // money, the parents' payments) is in the cash box, the player's balance, a pay zone or in flight;
    // no child is in two places; objects, tasks and sequences stay bounded.
    void CheckLevel(int startMoney, const Stats::PlayStatistics& stats) {
        auto* process = E().FindObjectOfType<Gameplay::GameProcess>();
        auto* exit = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
        auto* reception = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>();
        auto* playerObject = E().FindObject("Player");
        auto* player = playerObject ? playerObject->GetComponent<Gameplay::Characters::Player::PlayerController>()
                                    : nullptr;
        if (!process || !process->IsGameRun() || !exit || !reception || !player) return;
        ++checks;

        int spent = 0;
        for (const Stats::Purchase& p : stats.Purchases())
            if (p.level == "Level1") spent += p.price;
        std::set<const IChild*> seen;
        int placed = 0;
        auto place = [&](const IChild* child, const char* where) {
            if (!child) return;
            ++placed;
            EXPECT_TRUE(seen.insert(child).second) << "a child twice, the second time " << where;
        };
        for (const auto* room : process->Rooms()) {
            for (const auto* slot : room->InteractionSlots()) {
                place(slot->CurrentChild(), "in a slot");
                if (slot->State() != SlotState::CAN_BUY) continue;
                const LevelEnvironment::Room::SlotPayZone* zone = nullptr;
                if (auto* plain = dynamic_cast<const LevelEnvironment::Room::InteractionSlot*>(slot))
                    zone = plain->PayZone();
                else if (auto* table = dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
                    zone = table->PayZone();
                if (zone) spent += slot->Price() - zone->Cost();
            }
            for (const IChild* c : room->ChildrenQueue()) place(c, "in a queue");
            if (room->GetGatheringPoint())
                for (const IChild* c : room->GetGatheringPoint()->Children()) place(c, "at a room's exit");
        }
        for (const IChild* c : reception->GetGatheringPoint()->Children()) place(c, "at the reception");
        for (const IChild* c : exit->ChildGatheringPoint()->Children()) place(c, "at the return area");
        for (const IChild* c : player->ResourcesController()->Storage()->Children()) place(c, "on the player");

        const int made = startMoney + PAYMENT * exit->ChildGatheringPoint()->TakenChildCount();
        const int held = player->GetBalance() + exit->GetCashBox()->MoneyAmount() + spent;
        EXPECT_LE(held, made) << "coins made from nothing at " << stats.Seconds() << " s";
        EXPECT_GE(held, made - IN_FLIGHT) << "coins lost at " << stats.Seconds() << " s";

        // The station overlay shows this level's rooms as the level has them now: one row each, its queue,
        // and a busy share for every bought slot.
        const auto table = Stats::StationTable(stats);
        EXPECT_EQ(table.size(), process->Rooms().size() + 1);
        for (const auto* room : process->Rooms()) {
            const std::string name = Stats::RoomLabel(std::string(ToString(room->RoomType())));
            const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r[0] == name; });
            ASSERT_NE(row, table.end()) << name;
            EXPECT_EQ((*row)[1], std::to_string(room->ChildrenQueue().size())) << name;
            const auto slots = room->InteractionSlots();
            const auto bought = std::count_if(slots.begin(), slots.end(),
                                              [](const auto* slot) { return slot && slot->State() == SlotState::WORK; });
            EXPECT_EQ(std::count((*row)[3].begin(), (*row)[3].end(), '%'), bought) << name << ": " << (*row)[3];
        }

        EXPECT_LT(E().ObjectCount(), 4000u);
        EXPECT_LT(E().Tasks().PendingCount(), 2000u);
        EXPECT_LT(E().Sequences().RunningCount(), 1000u);
        maxObjects = std::max(maxObjects, E().ObjectCount());
    }
    int checks = 0;
    size_t maxObjects = 0;

    void StartSeeded(std::uint64_t seed) {
        _engine.reset();
        engine::EngineOptions o;
        o.prefsFile = _prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        o.seed = seed;
        _engine = std::make_unique<engine::Engine>(o);
    }
};

TEST_P(AutopilotPlaysTest, CompletesTheFirstLevelWithEveryCoinAndChildAccountedForAndContinuesIntoTheSecond) {
    StartSeeded(GetParam());
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
    ASSERT_TRUE(StepUntilActive("GameTutorial", 600)) << "a new player starts in the tutorial";

    Autopilot::Autopilot autopilot;
    Stats::PlayStatistics stats;
    const int startMoney =
        testing_support::ShippedGameConfig().at("playerSettings").at("_statsSettings").at("startMoneyBalance");
    const int limit = static_cast<int>((TUTORIAL_BUDGET + LEVEL_BUDGET + MARGIN) * 60.0);
    int frame = 0;
    double levelStart = -1.0;
    for (; frame < limit && Scenes().ActiveSceneName() != "Level2"; ++frame) {
        autopilot.Update(E());
        E().StepFrame();
        stats.Sample(E());
        const bool inLevel1 = Scenes().ActiveSceneName() == "Level1";
        if (inLevel1 && levelStart < 0.0) levelStart = stats.Seconds();
        if (inLevel1 && frame % 600 == 0 && stats.Completions().size() < 2) CheckLevel(startMoney, stats);
        if (HasFailure()) break;
    }
    EXPECT_GT(checks, 100) << "the books were checked every 10 game seconds";
    ASSERT_EQ(Scenes().ActiveSceneName(), "Level2")
        << "after " << frame / 60.0 << " game seconds, " << stats.Purchases().size() << " purchases, "
        << autopilot.Replans() << " replans, " << autopilot.DroppedTasks() << " dropped tasks";
    // The win screen counts the level's money up and then continues by itself with its Continue button
    // hidden; the autopilot presses the button only when one is shown.
    EXPECT_EQ(autopilot.ContinuePresses(), 0);
    ASSERT_EQ(stats.Completions().size(), 2u);
    EXPECT_EQ(stats.Completions()[0].level, "GameTutorial");
    EXPECT_EQ(stats.Completions()[1].level, "Level1");
    EXPECT_LE(stats.Completions()[1].time - levelStart, LEVEL_BUDGET + MARGIN);
    const auto level1Purchases = std::count_if(stats.Purchases().begin(), stats.Purchases().end(),
                                               [](const Stats::Purchase& p) { return p.level == "Level1"; });
    EXPECT_EQ(level1Purchases, 20) << "every slot for sale was bought";
    // Every room served children, so each room's first slot was in use some of the time; a table counts
    // as busy while its places seat children.
    for (const Stats::RoomStats& room : stats.Rooms()) {
        if (room.level != "Level1") continue;
        EXPECT_GT(room.BusyShare(0), 0.02) << room.room;
        EXPECT_LE(room.BusyShare(0), 1.0) << room.room;
        EXPECT_GT(room.ServedPerMinute(), 0.0) << room.room;
    }

    // The store holds the next level and every room back at its defaults: slot 0 working, slot 1 for
    // sale, the rest closed.
    EXPECT_EQ(Committed("NextSceneName"), "1");
    const auto saved = Committed("RoomData");
    ASSERT_TRUE(saved.has_value());
    const nlohmann::json rooms = nlohmann::json::parse(*saved).at("Slots");
    EXPECT_EQ(rooms.size(), 4u);
    for (const auto& [room, slots] : rooms.items())
        for (const auto& slot : slots)
            EXPECT_EQ(slot.at("CurrentState").get<int>(), slot.at("ID") == 0 ? 2 : slot.at("ID") == 1 ? 1 : 0)
                << "room " << room << " slot " << slot.dump();

    // And the second level plays: the autopilot walks there too.
    for (int i = 0; i < 600 && !Autopilot::Observe(E()).inLevel; ++i) E().StepFrame();
    EXPECT_TRUE(Autopilot::Observe(E()).inLevel);
}

// Seed 3 is the run the economy was tuned on (the README's figures); the others are runs the tuning
// never saw.
INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotPlaysTest, testing::Values(1u, 3u, 5u, 7u),
                         [](const testing::TestParamInfo<std::uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
