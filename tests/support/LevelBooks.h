// The books and places of the level now running, checked while the autopilot plays it: every coin the
// rules made (what the player and the cash box held when the level began, the parents' payments since)
// is in the player's balance, the cash box, a slot bought or a pay zone's part payment, or in flight;
// no child is in two places; objects, tasks and sequences stay bounded. Every level is checked from
// the moment its game runs until it completes; the tutorial too, but for its coins.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "characters/player/ChildrenStorage.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Time.h"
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
#include "stats/PlayStatistics.h"
#include "stats/StationTable.h"
#include "support/ShippedConfig.h"
#include "tutorial/GameProcessTutorial.h"

namespace testing_support {

class LevelBooks {
  public:
    // Coins a parent pays for a child taken home.
    static constexpr int PAYMENT = LevelEnvironment::Room::Lobby::ChildrenReturnArea::PAYMENT_SUM;
    // Coins that may be on their way at one moment, none of them counted anywhere: the cash box hands
    // the player a coin every physics step and each one counts when it lands, a flight later; and two
    // parents' payments may be on their way into the box.
    static int InFlight() {
        const double flight =
            ShippedGameConfig().at("playerSettings").at("_statsSettings").at("_itemMoveDuration");
        return static_cast<int>(std::ceil(flight / engine::Clock::FIXED_STEP)) + 1 + 2 * PAYMENT;
    }

    // Call every frame after the statistics sampled it: notes what a level starts with. Returns whether
    // a level's game is running (and not yet completed), so Check has something to look at.
    bool Watch(engine::Engine& engine, const Stats::PlayStatistics& stats) {
        _engine = &engine;
        if (engine.ActiveSceneId() != _scene) {
            _scene = engine.ActiveSceneId();
            _baseline = -1;
            _completions = stats.Completions().size();
            _parts = {};
            _lookedAt = -1;
        }
        // The level's parts are looked up once they all exist (at most twice a second until then): a walk
        // over every object each frame would slow a long run down.
        const long frame = static_cast<long>(engine.GetClock().frameCount);
        if (!_parts.Alive() && (_lookedAt < 0 || frame - _lookedAt >= 30)) {
            _lookedAt = frame;
            _parts = Find();
        }
        if (!_parts.Alive() || !_parts.process->IsGameRun()) return false;
        if (stats.Completions().size() > _completions) return false;  // the win screen counts money up
        if (_baseline < 0) {
            _baseline = _parts.player->GetBalance() + _parts.exit->GetCashBox()->MoneyAmount();
            _level = engine.Scenes().ActiveSceneName();
            _levelSince = stats.Seconds();
        }
        return true;
    }

    // Checks the level now; call when Watch said it runs.
    void Check(const Stats::PlayStatistics& stats) {
        using Gameplay::Characters::Children::IChild;
        using Services::Data::Player::RoomInfo::SlotState;
        if (!_parts.Alive() || _baseline < 0) return;
        Parts p = _parts.Get();
        ++checks;

        int spent = 0;
        for (const Stats::Purchase& purchase : stats.Purchases())
            if (purchase.level == _level && purchase.time >= _levelSince) spent += purchase.price;
        std::set<int> seen;  // instance ids: an address may be an earlier child's
        auto place = [&](const IChild* child, const char* where) {
            if (child) {
                EXPECT_TRUE(seen.insert(child->MyTransform().GetGameObject().InstanceId()).second)
                    << _level << ": a child twice, the second time " << where;
            }
        };
        // The station overlay shows this level's rooms as the level has them now: their queues, and a busy
        // share for every bought slot.
        const auto table = Stats::StationTable(stats);
        EXPECT_EQ(table.size(), p.process->Rooms().size() + 1) << _level;
        for (const auto* room : p.process->Rooms()) {
            const auto slots = room->InteractionSlots();
            for (const auto* slot : slots) {
                if (!slot) continue;
                place(slot->CurrentChild(), "in a slot");
                if (slot->State() != SlotState::CAN_BUY) continue;
                const LevelEnvironment::Room::SlotPayZone* zone = nullptr;
                if (auto* plain = dynamic_cast<const LevelEnvironment::Room::InteractionSlot*>(slot))
                    zone = plain->PayZone();
                else if (auto* table =
                             dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
                    zone = table->PayZone();
                if (zone) spent += slot->Price() - zone->Cost();
            }
            for (const IChild* c : room->ChildrenQueue()) place(c, "in a queue");
            if (room->GetGatheringPoint())
                for (const IChild* c : room->GetGatheringPoint()->Children()) place(c, "at a room's exit");

            const std::string name = Stats::RoomLabel(std::string(ToString(room->RoomType())));
            const auto row =
                std::find_if(table.begin(), table.end(), [&](const auto& r) { return r[0] == name; });
            if (row == table.end()) {
                ADD_FAILURE() << _level << ": no overlay row for " << name;
                continue;
            }
            EXPECT_EQ((*row)[1], std::to_string(room->ChildrenQueue().size())) << name;
            const auto bought = std::count_if(
                slots.begin(), slots.end(), [](const auto* s) { return s && s->State() == SlotState::WORK; });
            EXPECT_EQ(std::count((*row)[3].begin(), (*row)[3].end(), '%'), bought)
                << name << ": " << (*row)[3];
        }
        for (const IChild* c : p.reception->GetGatheringPoint()->Children()) place(c, "at the reception");
        for (const IChild* c : p.exit->ChildGatheringPoint()->Children()) place(c, "at the return area");
        for (const IChild* c : p.player->ResourcesController()->Storage()->Children())
            place(c, "on the player");

        // The tutorial's script puts coins into the cash box for the player's first collection, which no
        // counter shows: its coins are not booked, its children and bounds are.
        if (!dynamic_cast<const Gameplay::GameProcessTutorial*>(p.process)) {
            const int made = _baseline + PAYMENT * p.exit->ChildGatheringPoint()->TakenChildCount();
            const int held = p.player->GetBalance() + p.exit->GetCashBox()->MoneyAmount() + spent;
            const std::string books =
                " (balance " + std::to_string(p.player->GetBalance()) + ", cash box " +
                std::to_string(p.exit->GetCashBox()->MoneyAmount()) + ", spent " + std::to_string(spent) +
                "; at the start " + std::to_string(_baseline) + ", " +
                std::to_string(p.exit->ChildGatheringPoint()->TakenChildCount()) + " children paid for)";
            EXPECT_LE(held, made) << _level << ": coins made from nothing at " << stats.Seconds() << " s"
                                  << books;
            EXPECT_GE(held, made - _inFlight)
                << _level << ": coins lost at " << stats.Seconds() << " s" << books;
            ++bookedChecks;
        }

        EXPECT_LT(_engine->ObjectCount(), 4000u);
        EXPECT_LT(_engine->Tasks().PendingCount(), 2000u);
        EXPECT_LT(_engine->Sequences().RunningCount(), 1000u);
        maxObjects = std::max(maxObjects, _engine->ObjectCount());
    }

    int checks = 0;        // checks of places and bounds
    int bookedChecks = 0;  // of them, those that checked the coins too
    size_t maxObjects = 0;

  private:
    struct Parts {
        Gameplay::GameProcess* process = nullptr;
        LevelEnvironment::Room::Lobby::ChildrenReturnArea* exit = nullptr;
        LevelEnvironment::Room::Lobby::ChildrenReceptionArea* reception = nullptr;
        Gameplay::Characters::Player::PlayerController* player = nullptr;
    };
    struct PartRefs {
        engine::WeakRef<Gameplay::GameProcess> process;
        engine::WeakRef<LevelEnvironment::Room::Lobby::ChildrenReturnArea> exit;
        engine::WeakRef<LevelEnvironment::Room::Lobby::ChildrenReceptionArea> reception;
        engine::WeakRef<Gameplay::Characters::Player::PlayerController> player;
        bool Alive() const {
            return process.IsAlive() && exit.IsAlive() && reception.IsAlive() && player.IsAlive();
        }
        Parts Get() const { return {process.Get(), exit.Get(), reception.Get(), player.Get()}; }
    };
    PartRefs Find() const {
        PartRefs p;
        if (!_engine) return p;
        p.process = _engine->FindObjectOfType<Gameplay::GameProcess>();
        p.exit = _engine->FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
        p.reception = _engine->FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>();
        engine::GameObject* object = _engine->FindObject("Player");
        p.player = object ? object->GetComponent<Gameplay::Characters::Player::PlayerController>() : nullptr;
        return p;
    }

    engine::Engine* _engine = nullptr;
    int _inFlight = InFlight();
    PartRefs _parts;
    long _lookedAt = -1;  // frame of the last lookup
    int _scene = -1;
    int _baseline = -1;  // the player's balance and the cash box's coins when the level's game began
    std::string _level;
    double _levelSince = 0.0;
    size_t _completions = 0;
};

}  // namespace testing_support
