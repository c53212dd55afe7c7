/*
 * Turns per-frame counter readings and two bus events into the time series, totals and purchase
 * records of a run. The constructor subscribes to the events, and Sample does the rest: it finds
 * the level's objects, resets its baselines when a level begins, then compares each counter with
 * its last value and books the rise. Baselines belong to one play of a level, while totals and
 * records live for the whole run. Event handlers stamp their entries with the time of the latest
 * Sample, so the sampling has to run every frame for those times to be right.
 */
#include "stats/PlayStatistics.h"

#include "data/PlayerUpgrades.h"
#include "lobby/HelperHire.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "frame/EventBus.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/CashBox.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InnerInteractionSlot.h"
#include "rooms/InteractionRoom.h"

namespace Stats {

namespace {

using Services::Data::Player::RoomInfo::SlotState;
using namespace Services::Events;

// Adds the children already taken to those still at the point, so a child moving from one count to
// the other changes nothing: 3 taken and 2 present give 5, and so do 4 and 1. Only arrivals raise
// the sum. A missing point counts as 0.
int Passed(const LevelEnvironment::GatheringPoint* point) {
    return point ? point->TakenChildCount() + point->ChildCount() : 0;
}

// How much of a working slot is in use: a plain slot serves one child; a table is as busy as the share
// of its places that seat a child.
double Occupancy(const LevelEnvironment::Room::AbstractRoomInteractionSlot& slot) {
    // The table test has to come first, since a table is also an AbstractRoomInteractionSlot and
    // would otherwise be judged by its own CurrentChild.
    if (const auto* table = dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(&slot)) {
        const size_t places = table->PlaceCount();
        // A table without places counts as idle, which also avoids dividing zero by zero.
        if (places == 0) return 0.0;
        int seated = 0;
        for (size_t i = 0; i < places; ++i)
            if (const auto* place = table->PlaceAt(i); place && place->CurrentChild()) ++seated;
        // A table with 1 of 4 places seated gives 0.25.
        return double(seated) / double(places);
    }
    return slot.CurrentChild() ? 1.0 : 0.0;
}

}  // namespace

PlayStatistics::PlayStatistics() {
    EventBus<PlayerUpdateBalanceEvent>::AddListener(EventListener(this, &PlayStatistics::OnBalance), false);
    EventBus<GameCompletedEvent>::AddListener(EventListener(this, &PlayStatistics::OnCompleted), false);
}

// Removes the same object and method pairs that the constructor added. A listener left on the bus
// would be called on a destroyed object.
PlayStatistics::~PlayStatistics() {
    EventBus<PlayerUpdateBalanceEvent>::RemoveListener(EventListener(this, &PlayStatistics::OnBalance));
    EventBus<GameCompletedEvent>::RemoveListener(EventListener(this, &PlayStatistics::OnCompleted));
}

void PlayStatistics::OnBalance(const PlayerUpdateBalanceEvent& e) {
    // A repeated balance adds no point, so the series holds changes only.
    if (!_balance.empty() && _balance.back().value == e.Sum) return;
    // _now stands still between two samples, so several changes in that span collapse into one
    // point with the last value: 100, 120, then 90 leaves only 90.
    if (!_balance.empty() && _balance.back().time == _now)
        _balance.back().value = e.Sum;
    else
        _balance.push_back({_now, e.Sum});
}

void PlayStatistics::OnCompleted(const GameCompletedEvent&) {
    _completions.push_back({_level, _now, _levelStarted});
}

// The pointers lead into _rooms, so use them before the next Sample, which may add a room and
// reallocate the vector. The visit number keeps out rows from earlier plays of the same level.
std::vector<const RoomStats*> PlayStatistics::CurrentRooms() const {
    std::vector<const RoomStats*> out;
    for (const RoomStats& r : _rooms)
        if (r.level == _level && r.visit == _visit && _levelScene >= 0) out.push_back(&r);
    return out;
}

void PlayStatistics::Sample(engine::Engine& engine) {
    const engine::Ticks tick = engine.GetClock().tick;
    // A clock that went back gives 0 rather than a negative duration, so the accumulated seconds
    // never shrink.
    const double dt = engine::Time::SecondsOf(std::max<engine::Ticks>(tick - _tick, 0));
    _tick = tick;
    _now = engine::Time::SecondsOf(tick);

    // The level's parts are looked up once per scene: a walk over every object each frame would cost
    // more than the frame.
    if (engine.ActiveSceneId() != _scene || !_process.IsAlive()) {
        _scene = engine.ActiveSceneId();
        _process = engine.FindObjectOfType<Gameplay::GameProcess>();
        _reception = engine.FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>();
        _exit = engine.FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
    }
    auto* process = _process.Get();
    if (!process) {
        // Forgetting the scene makes CurrentRooms empty and lets the next process found count as a
        // new play, even under the same scene id. _tick has already moved on, so time without a
        // level is not charged to a room.
        _levelScene = -1;
        return;
    }
    if (engine.ActiveSceneId() != _levelScene) {
        // A level (again): its counters start at zero, its slots as loaded.
        _levelScene = engine.ActiveSceneId();
        _level = engine.Scenes().ActiveSceneName();
        _levelStarted = _now;
        // Only the level's baselines return to zero; the run totals _in, _served and _home keep
        // growing across levels.
        _levelIn = _levelServed = _levelHome = 0;
        _lastBox = -1;
        // The map creates a missing level at 0, so the first play becomes visit 1. _level must
        // already hold the new name here.
        _visit = ++_visits[_level];
        // Addresses from the previous play may be reused by new rooms, so none may survive into
        // this one. The finished rows stay in _rooms.
        _currentRooms.clear();
        _upgradeLevels.clear();
        _hired = -1;
        _awayCollected = 0;
    }

    // Upgrades, helpers and earnings while away: what rose since the last sample. The first sample of a
    // running level (its initialisation has read the saved levels and made the saved helpers) is where
    // counting starts: what a level starts with was bought before.
    if (process->IsGameRun()) {
        const auto& upgrades = process->Upgrades();
        // Must be read before the resize below, which makes the vector non-empty and so ends the
        // baseline sample.
        const bool first = _upgradeLevels.empty();
        _upgradeLevels.resize(Services::Data::Player::UPGRADE_KINDS.size(), 0);
        for (auto kind : Services::Data::Player::UPGRADE_KINDS) {
            // The kind serves as the index, so its values must stay below the number of
            // UPGRADE_KINDS.
            int& seen = _upgradeLevels[static_cast<size_t>(kind)];
            const int now = upgrades.Level(kind);
            if (!first)
                for (int l = seen; l < now; ++l)
                    _upgrades.push_back(
                        {_now, _level, std::string(upgrades.KeyOf(kind)), l + 1, upgrades.PriceAt(kind, l)});
            seen = now;
        }
        const auto* desk = process->HelperDesk();
        const int hired = desk ? desk->Hired() : 0;
        // The -1 baseline keeps helpers present at the first look out of the list. A rise from 1
        // to 3 books helpers 2 and 3 at prices[1] and prices[2]; past the end of the price list
        // the price is 0.
        if (_hired >= 0 && desk)
            for (int h = _hired; h < hired; ++h) {
                const auto& prices = process->HelperPrices();
                _hires.push_back({_now, _level, h + 1,
                                  h < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(h)] : 0});
            }
        _hired = hired;
        // Unlike upgrades and helpers, this baseline is 0 from the start, so a collection made
        // before the first running sample is still booked.
        if (process->AwayCollected() > _awayCollected) {
            _away.push_back({_now, _level, process->AwayCollected() - _awayCollected,
                             static_cast<long long>(process->AwayOffer().awaySeconds)});
            _awayCollected = process->AwayCollected();
        }
    }

    if (auto* reception = _reception.Get()) {
        const int in = Passed(reception->GetGatheringPoint());
        // A falling counter adds nothing, but the baseline follows it down, so later rises count
        // from the lower value.
        _in += std::max(0, in - _levelIn);
        _levelIn = in;
    }
    if (auto* exit = _exit.Get()) {
        const LevelEnvironment::GatheringPoint* point = exit->ChildGatheringPoint();
        const int served = Passed(point), home = point ? point->TakenChildCount() : 0;
        _served += std::max(0, served - _levelServed);
        _home += std::max(0, home - _levelHome);
        _levelServed = served;
        _levelHome = home;
        if (const auto* box = exit->GetCashBox()) {
            const int coins = box->MoneyAmount();
            // The first look only sets the baseline, so coins already in the box are not earnings.
            // Going 10, 25, 5, 8 books 15, nothing, then 3.
            if (_lastBox >= 0 && coins > _lastBox) {
                const size_t minute = static_cast<size_t>(_now / 60.0);
                // Minutes without earnings are filled with zeros: the first coins at 125 seconds
                // go to index 2 and make the vector three long.
                if (_coinsPerMinute.size() <= minute) _coinsPerMinute.resize(minute + 1, 0);
                _coinsPerMinute[minute] += coins - _lastBox;
                _coinsEarned += coins - _lastBox;
            }
            _lastBox = coins;
        }
    }

    // Decided once before the loop, so the room queues and the children series get points at the
    // same times.
    const bool second = _tick >= _nextSample;
    for (const LevelEnvironment::Room::InteractionRoom* room : process->Rooms()) {
        if (!room || !room->IsInitialized()) continue;
        // Each room of this play is looked up by its address (compared, never followed): building its
        // name and key every frame would cost allocations a frame.
        auto current = std::find_if(_currentRooms.begin(), _currentRooms.end(),
                                    [room](const CurrentRoom& c) { return c.room == room; });
        if (current == _currentRooms.end()) {
            RoomStats fresh;
            fresh.level = _level;
            fresh.room = std::string(ToString(room->RoomType()));
            fresh.visit = _visit;
            // The index is taken before the row is pushed, so it names that row. An index stays
            // valid when _rooms grows, where a pointer would not.
            _currentRooms.push_back({room, _rooms.size(), {}, true});
            _rooms.push_back(std::move(fresh));
            // The push may have moved the elements, so the iterator is taken anew.
            current = std::prev(_currentRooms.end());
        }
        RoomStats& stats = _rooms[current->index];
        const size_t slotCount = room->SlotCount();
        stats.slotBusy.resize(std::max(stats.slotBusy.size(), slotCount), 0.0);
        stats.slotWork.resize(std::max(stats.slotWork.size(), slotCount), 0.0);
        const int queue = static_cast<int>(room->ChildrenQueue().size());
        stats.queueNow = queue;
        stats.maxQueue = std::max(stats.maxQueue, queue);
        // Weights the queue by time: 3 children for 0.5 seconds add 1.5, which MeanQueue later
        // divides by the sampled seconds.
        stats.queueSum += queue * dt;
        stats.seconds += dt;
        stats.served = room->TakenChildCount();
        if (second) stats.queue.push_back({_now, queue});

        // Slots working at the first look were bought before this play: no purchase.
        std::vector<bool>& working = current->working;
        const bool fresh = current->fresh;
        current->fresh = false;
        working.resize(std::max(working.size(), slotCount), false);
        for (size_t i = 0; i < slotCount; ++i) {
            const auto* slot = room->SlotAt(i);
            if (!slot) continue;
            const bool works = slot->State() == SlotState::WORK;
            if (works) stats.slotWork[i] += dt;
            // Grows only while slotWork grows and by no more than it, which keeps BusyShare
            // between 0 and 1.
            if (works) stats.slotBusy[i] += dt * Occupancy(*slot);
            if (works && !fresh && !working[i])
                _purchases.push_back({_now, _level, stats.room, static_cast<int>(i), slot->Price()});
            working[i] = works;
        }
    }
    if (second) {
        // Rounds up to the next multiple of the interval, so late frames cause no drift: with an
        // interval of 60, tick 130 leads to 180.
        _nextSample = (_tick / _interval + 1) * _interval;
        _childrenIn.push_back({_now, _in});
        _childrenServed.push_back({_now, _served});
        _childrenHome.push_back({_now, _home});
        // A long run keeps its memory flat: past MAX_POINTS samples every series keeps every other one
        // and the sampling interval doubles.
        if (_childrenIn.size() > MAX_POINTS) {
            auto thin = [](std::vector<TimedValue>& series) {
                size_t kept = 0;
                // Keeps the even positions, so 3601 points become 1801 and both the first and the
                // last survive.
                for (size_t i = 0; i < series.size(); i += 2) series[kept++] = series[i];
                series.resize(kept);
            };
            thin(_childrenIn);
            thin(_childrenServed);
            thin(_childrenHome);
            // Rows of earlier levels are thinned too, so their spacing stays equal to that of the
            // children series.
            for (RoomStats& r : _rooms) thin(r.queue);
            _interval *= 2;
        }
        // The balance grows with changes rather than with the interval, so it has its own limit
        // and leaves the interval alone.
        if (_balance.size() > 2 * MAX_POINTS) {
            size_t kept = 0;
            for (size_t i = 0; i < _balance.size(); i += 2) _balance[kept++] = _balance[i];
            _balance.resize(kept);
        }
    }
}

}  // namespace Stats
