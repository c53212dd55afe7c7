// Play statistics: what happened in a run, for the economy report and the bottleneck overlay.
//
// One observer outside the rules: it listens to the event bus (balance shown, level completed) and reads
// the level's public counters once per frame (Sample): the cash box's coins, the reception's and the
// return area's gathering points, every room's queue and slots. Nothing in the game calls it. Earnings
// are the cash box's rises (parents pay into it; only the player takes coins out); a purchase is a slot
// that turned to working since the last sample, at that slot's price.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"
#include "frame/GameEvents.h"

namespace engine {
class Engine;
}
namespace Gameplay {
class GameProcess;
}
namespace LevelEnvironment::Room {
class InteractionRoom;
}
namespace LevelEnvironment::Room::Lobby {
class ChildrenReceptionArea;
class ChildrenReturnArea;
}  // namespace LevelEnvironment::Room::Lobby

namespace Stats {

struct TimedValue {
    double time = 0.0;  // game seconds since the run began
    int value = 0;
};

struct Purchase {
    double time = 0.0;
    std::string level;
    std::string room;
    int slot = 0;
    int price = 0;
};

// An upgrade level bought at the upgrade station.
struct UpgradePurchase {
    double time = 0.0;
    std::string level;
    std::string upgrade;  // its saved key, e.g. "UpgradeSpeed"
    int toLevel = 0;
    int price = 0;
};

// A helper hired at the helper desk.
struct HelperHire {
    double time = 0.0;
    std::string level;
    int helper = 0;  // 1 for the first of the level
    int price = 0;
};

// Earnings while away, collected on the "Welcome back" panel.
struct AwayCollection {
    double time = 0.0;
    std::string level;
    int coins = 0;
    long long awaySeconds = 0;
};

struct LevelCompletion {
    std::string level;
    double time = 0.0;     // game seconds since the run began
    double started = 0.0;  // when this level's scene began, the same clock
};

struct RoomStats {
    std::string level;
    std::string room;
    int visit = 1;  // 1 for the level's first play in the run, 2 when the run came back to it, ...
    int maxQueue = 0;
    double queueSum = 0.0;          // queue length × seconds
    double seconds = 0.0;           // sampled time
    int served = 0;                 // children who left the room's slots (taken from its exit point)
    std::vector<double> slotBusy;   // per slot: seconds in use (a table: weighted by its seated places)
    std::vector<double> slotWork;   // per slot: seconds bought
    std::vector<TimedValue> queue;  // queue length, one sample per game second
    int queueNow = 0;               // queue length at the last sample

    // The station figures the report and the window's overlay both show.
    double MeanQueue() const { return seconds > 0.0 ? queueSum / seconds : 0.0; }
    // Share 0..1 of the seconds slot i was bought in which it was in use.
    double BusyShare(size_t slot) const {
        return slot < slotWork.size() && slotWork[slot] > 0.0 ? slotBusy[slot] / slotWork[slot] : 0.0;
    }
    // Children served per game minute of the level.
    double ServedPerMinute() const { return seconds > 0.0 ? served * 60.0 / seconds : 0.0; }
};

class PlayStatistics {
  public:
    static constexpr size_t MAX_POINTS = 3600;  // samples a series holds before it is thinned

    PlayStatistics();
    ~PlayStatistics();
    PlayStatistics(const PlayStatistics&) = delete;
    PlayStatistics& operator=(const PlayStatistics&) = delete;

    // Reads the active level's counters; call once per frame, after the engine stepped it.
    void Sample(engine::Engine& engine);

    const std::vector<TimedValue>& Balance() const { return _balance; }
    const std::vector<int>& CoinsPerMinute() const { return _coinsPerMinute; }
    const std::vector<Purchase>& Purchases() const { return _purchases; }
    const std::vector<LevelCompletion>& Completions() const { return _completions; }
    const std::vector<UpgradePurchase>& Upgrades() const { return _upgrades; }
    const std::vector<HelperHire>& Hires() const { return _hires; }
    const std::vector<AwayCollection>& AwayCollections() const { return _away; }
    const std::vector<RoomStats>& Rooms() const { return _rooms; }
    // Children brought in by parents, handed to the return area, taken home; one sample per game second
    // (every 2, 4, ... seconds once a run is longer than MAX_POINTS of them).
    const std::vector<TimedValue>& ChildrenIn() const { return _childrenIn; }
    const std::vector<TimedValue>& ChildrenServed() const { return _childrenServed; }
    const std::vector<TimedValue>& ChildrenHome() const { return _childrenHome; }
    int CoinsEarned() const { return _coinsEarned; }
    double Seconds() const { return _now; }
    // The rooms of the level now running (empty between levels).
    std::vector<const RoomStats*> CurrentRooms() const;

  private:
    void OnBalance(const Services::Events::PlayerUpdateBalanceEvent& e);
    void OnCompleted(const Services::Events::GameCompletedEvent& e);

    int _scene = -1;
    engine::WeakRef<Gameplay::GameProcess> _process;
    engine::WeakRef<LevelEnvironment::Room::Lobby::ChildrenReceptionArea> _reception;
    engine::WeakRef<LevelEnvironment::Room::Lobby::ChildrenReturnArea> _exit;
    double _now = 0.0;  // game seconds at the last sample (its tick / 60)
    engine::Ticks _tick = 0;
    std::string _level;
    int _levelScene = -1;
    double _levelStarted = 0.0;
    std::vector<TimedValue> _balance;
    std::vector<int> _coinsPerMinute;
    std::vector<Purchase> _purchases;
    std::vector<LevelCompletion> _completions;
    std::vector<UpgradePurchase> _upgrades;
    std::vector<HelperHire> _hires;
    std::vector<AwayCollection> _away;
    std::vector<int> _upgradeLevels;  // this level's upgrade levels at the last sample; empty: not sampled
    int _hired = -1;                  // helpers hired at the last sample; -1: not sampled
    int _awayCollected = 0;           // earnings while away collected in this level at the last sample
    std::vector<RoomStats> _rooms;
    int _visit = 0;                      // of the level now running
    std::map<std::string, int> _visits;  // level -> times it began
    struct CurrentRoom {
        const LevelEnvironment::Room::InteractionRoom* room = nullptr;  // compared only, never followed
        size_t index = 0;                                               // into _rooms
        std::vector<bool> working;                                      // slot bought at the last sample
        bool fresh = true;                                              // not sampled yet
    };
    std::vector<CurrentRoom> _currentRooms;  // the rooms of this play of the level
    std::vector<TimedValue> _childrenIn, _childrenServed, _childrenHome;
    int _in = 0, _served = 0, _home = 0;                 // totals over the run
    int _levelIn = 0, _levelServed = 0, _levelHome = 0;  // this level's counters at the last sample
    int _lastBox = -1;
    int _coinsEarned = 0;
    engine::Ticks _nextSample = 0;                              // game tick of the next sample of the series
    engine::Ticks _interval = engine::Clock::TICKS_PER_SECOND;  // ticks between two; doubles as they thin
};

}  // namespace Stats
