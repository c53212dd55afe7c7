/*
 * Audits a running level by comparing two independent accounts of its children and coins, and by
 * holding the engine's counts under limits. Watch comes first each frame: it finds the level's
 * parts, takes the starting coin sum once the game runs, and says whether there is something to
 * check. Check then relies on those parts, that baseline and the in-flight allowance, and stops at
 * the first book that fails, in the order places, bounds, coins. Each failure goes through Broken,
 * which stamps it with the frame and level. The checks only read the level; what they change is
 * this object's own counters.
 */
#include "stats/LevelBooks.h"

#include "data/PlayerUpgrades.h"

#include "rooms/UpgradeStation.h"

#include "characters/helper/HelperController.h"

#include "lobby/HelperHire.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <typeinfo>
#include <vector>

#include "characters/children/ChildController.h"
#include "characters/parents/CharacterSpawner.h"
#include "characters/parents/ParentController.h"
#include "characters/player/ChildrenStorage.h"
#include "characters/player/PlayerController.h"
#include "characters/player/PlayerResourcesController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "frame/GameProcess.h"
#include "items/Pool.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/CashBox.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InnerInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"
#include "stats/PlayStatistics.h"
#include "tutorial/GameProcessTutorial.h"

namespace Stats {
namespace {

using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::Room::Lobby::ChildrenReturnArea;

constexpr int PAYMENT = ChildrenReturnArea::PAYMENT_SUM;  // coins a parent pays for a child taken home

// IChild is cast to the concrete controller to reach its game object; a null pointer or another
// kind of child fails the cast and gets the fallback text, so a message can still be built.
std::string PathOf(const IChild* child) {
    if (const auto* controller = dynamic_cast<const ChildController*>(child))
        return controller->GetGameObject().Path();
    return "(a child)";
}

// The child's state, for the message ("ChildWaitState").
std::string StateOf(const IChild* child) {
    const auto* controller = dynamic_cast<const ChildController*>(child);
    if (!controller || !controller->CurrentState()) return "no state";
    // typeid on the dereferenced state names its runtime class, not the declared base. The cut
    // keeps what follows the last colon: "A::B::ChildWaitState" becomes "ChildWaitState". With no
    // colon, rfind gives npos, npos + 1 wraps to 0 and the whole name stays.
    std::string name = Services::Pooling::FullTypeName(typeid(*controller->CurrentState()));
    return name.substr(name.rfind(':') + 1);
}

}  // namespace

std::string BrokenBook::ToString() const {
    return fmt::format("frame {}, {}, book {}, object {}: {}", frame, level, book, object, detail);
}

// All five parts are needed together, since the checks call Get() on them without testing each
// result. One missing or destroyed part therefore makes the whole set unusable and triggers a new
// lookup in Watch.
bool LevelBooks::Parts::Alive() const {
    return process.IsAlive() && exit.IsAlive() && reception.IsAlive() && player.IsAlive() &&
           spawner.IsAlive();
}

LevelBooks::Parts LevelBooks::Find() const {
    Parts p;
    p.process = _engine->FindObjectOfType<Gameplay::GameProcess>();
    p.exit = _engine->FindObjectOfType<ChildrenReturnArea>();
    p.reception = _engine->FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReceptionArea>();
    p.spawner = _engine->FindObjectOfType<LevelEnvironment::CharacterFactory::CharacterSpawner>();
    // The player is looked up by object name, unlike the other parts, so renaming that object in a
    // scene would leave the set incomplete and the level unchecked.
    engine::GameObject* object = _engine->FindObject("Player");
    p.player = object ? object->GetComponent<Gameplay::Characters::Player::PlayerController>() : nullptr;
    return p;
}

bool LevelBooks::Watch(engine::Engine& engine, const PlayStatistics& stats) {
    _engine = &engine;
    // A new scene drops everything tied to the old one. The baseline of -1 means "not taken yet",
    // and the count of completions so far is kept so that a later, larger count shows this level
    // has been won.
    if (engine.ActiveSceneId() != _scene) {
        _scene = engine.ActiveSceneId();
        _baseline = -1;
        _completions = stats.Completions().size();
        _parts = {};
        _lookedAt = -1;
    }
    // The level's parts are looked up once they all exist (at most twice a second until then): a walk over
    // every object each frame would slow a long run down.
    const long long frame = static_cast<long long>(engine.GetClock().frameCount);
    // A negative _lookedAt allows a lookup at once after a scene change. After that a failed one
    // is retried 30 frames later: looked up at frame 100, the next try is at frame 130.
    if (!_parts.Alive() && (_lookedAt < 0 || frame - _lookedAt >= 30)) {
        _lookedAt = frame;
        _parts = Find();
    }
    // Aliveness is tested before process is dereferenced, so the order of these two conditions
    // matters.
    if (!_parts.Alive() || !_parts.process.Get()->IsGameRun()) return false;
    if (stats.Completions().size() > _completions) return false;  // the win screen counts money up
    // Runs on the first frame the game is seen running. The balance and the cash box are summed as
    // one figure, so coins moving from box to player later leave the total unchanged.
    if (_baseline < 0) {
        auto* player = _parts.player.Get();
        _baseline = player->GetBalance() + _parts.exit.Get()->GetCashBox()->MoneyAmount();
        _level = engine.Scenes().ActiveSceneName();
        // Purchases are later filtered by this time as well as by level name; without it, spending
        // from an earlier play of the same level would be counted against this baseline.
        _levelSince = stats.Seconds();
        // The cash box hands the player a coin every physics step and each one counts when it lands, a
        // flight later; and two parents' payments may be on their way into the box.
        const float flight = player->Stats() ? player->Stats()->ItemMoveDuration() : 0.0f;
        // One coin leaves per step, so the number in the air is the flight time over the step,
        // rounded up, plus one. If the flight were 0.5 s and the step 0.125 s, that gives 4 + 1 =
        // 5, with two payments added on top. Too small a value would report coins in flight as
        // lost.
        _inFlight = static_cast<int>(std::ceil(flight / engine::Clock::FIXED_STEP)) + 1 + 2 * PAYMENT;
    }
    return true;
}

// The level name is the one noted with the baseline, so this is meant for use after Watch has
// taken it; Check's early return guarantees that.
BrokenBook LevelBooks::Broken(std::string object, std::string book, std::string detail) const {
    return BrokenBook{static_cast<long long>(_engine->GetClock().frameCount), _level, std::move(object),
                      std::move(book), std::move(detail)};
}

std::optional<BrokenBook> LevelBooks::Check(const PlayStatistics& stats) {
    // Guards only against missing parts or a missing baseline. It does not look at whether the
    // game still runs or the level has been completed, so the caller has to heed Watch's result.
    if (!_parts.Alive() || _baseline < 0) return std::nullopt;
    ++_checks;
    if (auto broken = CheckPlaces()) return broken;
    if (auto broken = CheckBounds()) return broken;
    // The tutorial is recognised by the process's runtime type. _bookedChecks rises only when the
    // coins were checked and balanced, so it can lag behind _checks outside the tutorial too.
    if (!dynamic_cast<const Gameplay::GameProcessTutorial*>(_parts.process.Get())) {
        if (auto broken = CheckCoins(stats)) return broken;
        ++_bookedChecks;
    }
    return std::nullopt;
}

// Works in two passes: first it collects each child's places from the level's objects, then it
// compares them with what the pools say is handed out. Comparing both ways catches a child held
// somewhere it should not be, and one handed out that nobody holds.
std::optional<BrokenBook> LevelBooks::CheckPlaces() {
    auto* process = _parts.process.Get();
    auto* exit = _parts.exit.Get();
    auto* spawner = _parts.spawner.Get();

    // Every place a child can be in, with the child's count of places.
    std::map<const IChild*, std::vector<std::string>> places;
    // Empty places pass null and are ignored, so each entry in the map has at least one
    // description; where[0] below depends on that. The same place listing a child twice counts as
    // two.
    auto place = [&places](const IChild* child, std::string where) {
        if (child) places[child].push_back(std::move(where));
    };
    for (const auto* room : process->Rooms()) {
        const std::string name(ToString(room->RoomType()));
        for (const auto* slot : room->InteractionSlots()) {
            if (!slot) continue;
            place(slot->CurrentChild(), "a slot of the " + name);
            // A table seats its children at its places.
            if (auto* table = dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
                for (const auto* at : table->Places())
                    if (at) place(at->CurrentChild(), "a table place of the " + name);
        }
        for (const IChild* c : room->ChildrenQueue()) place(c, "the queue of the " + name);
        if (room->GetGatheringPoint())
            for (const IChild* c : room->GetGatheringPoint()->Children()) place(c, "the exit of the " + name);
    }
    if (auto* gathering = _parts.reception.Get()->GetGatheringPoint())
        for (const IChild* c : gathering->Children()) place(c, "the reception");
    for (const IChild* c : exit->ChildGatheringPoint()->Children()) place(c, "the return area");
    for (const IChild* c : _parts.player.Get()->ResourcesController()->Storage()->Children())
        place(c, "the player's back");
    if (const auto* desk = process->HelperDesk())
        for (const auto* helper : desk->Helpers())
            for (const IChild* c : helper->Children())
                place(c, "the back of " + helper->GetGameObject().Path());
    // Only parents in use are asked. A child still attached to a parent already back in its pool
    // gets no place here. Ref is tested before RealGO is touched, since a pool element can outlive
    // its object.
    for (const auto& factory : spawner->ParentFactories())
        for (const auto& e : factory->GetPool().Elements())
            if (e.Used && e.Ref.IsAlive())
                place(e.RealGO->CurrentChild(), "with " + e.RealGO->GetGameObject().Path());

    std::map<const IChild*, bool> handedOut;  // the pools' children: whether each is out of its pool
    // The cast to IChild gives the same pointer type, and so the same address, as the keys of the
    // places map; without it the lookups between the two maps could miss.
    for (const auto& factory : spawner->ChildrenFactories())
        for (const auto& e : factory->GetPool().Elements())
            if (e.Ref.IsAlive()) handedOut[static_cast<const IChild*>(e.RealGO)] = e.Used;

    for (const auto& [child, where] : places) {
        const auto pooled = handedOut.find(child);
        if (pooled == handedOut.end())
            return Broken(PathOf(child), "places", "a child no pool knows, in " + where[0]);
        if (!pooled->second)
            return Broken(PathOf(child), "places", "a child back in its pool, still in " + where[0]);
        if (where.size() > 1) {
            std::string all;
            for (const std::string& w : where) all += (all.empty() ? "" : ", ") + w;
            return Broken(PathOf(child), "places",
                          fmt::format("a child in {} places: {}", where.size(), all));
        }
    }
    // The reverse direction: children in use that the first pass never met. The state is added
    // because there is no place to name, and it hints at where the child got lost.
    for (const auto& [child, out] : handedOut)
        if (out && !places.count(child))
            return Broken(PathOf(child), "places",
                          "a child out of its pool in no place (" + StateOf(child) + ")");
    return std::nullopt;
}

// Balances held coins against made coins. Spending is added to the held side, so buying something
// moves coins within the sum and does not look like a loss.
std::optional<BrokenBook> LevelBooks::CheckCoins(const PlayStatistics& stats) {
    using Services::Data::Player::RoomInfo::SlotState;
    auto* player = _parts.player.Get();
    auto* exit = _parts.exit.Get();
    int spent = 0;
    for (const Purchase& purchase : stats.Purchases())
        if (purchase.level == _level && purchase.time >= _levelSince) spent += purchase.price;
    for (const auto* room : _parts.process.Get()->Rooms())
        for (const auto* slot : room->InteractionSlots()) {
            // Only slots still for sale are counted here; a bought slot is already in the
            // purchases, and counting its zone too would add the same coins twice.
            if (!slot || slot->State() != SlotState::CAN_BUY) continue;
            const LevelEnvironment::Room::SlotPayZone* zone = nullptr;
            if (auto* plain = dynamic_cast<const LevelEnvironment::Room::InteractionSlot*>(slot))
                zone = plain->PayZone();
            else if (auto* table =
                         dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot))
                zone = table->PayZone();
            // The zone's cost is what remains to be paid, so the difference is the part payment: a
            // price of 50 with 20 left means 30 coins were put in. A slot without a zone adds
            // nothing.
            if (zone) spent += slot->Price() - zone->Cost();
        }
    // Upgrades and helpers bought in this level, and what is paid into their zones so far.
    for (const UpgradePurchase& u : stats.Upgrades())
        if (u.level == _level && u.time >= _levelSince) spent += u.price;
    for (const HelperHire& h : stats.Hires())
        if (h.level == _level && h.time >= _levelSince) spent += h.price;
    const auto* process = _parts.process.Get();
    // A zone counts only while its object is active. The station and the desk are optional, and a
    // level without them just skips these sums.
    if (const auto* station = process->Station())
        for (auto kind : Services::Data::Player::UPGRADE_KINDS)
            if (const auto* zone = station->Zone(kind); zone && zone->GetGameObject().ActiveSelf())
                spent += process->Upgrades().NextPrice(kind) - zone->Cost();
    // The number hired indexes the price of the next helper, so the comparison with the list's
    // size must come before the lookup; once all are hired there is no next price.
    if (const auto* desk = process->HelperDesk())
        if (const auto* zone = desk->PayZone();
            zone && zone->GetGameObject().ActiveSelf() &&
            desk->Hired() < static_cast<int>(process->HelperPrices().size()))
            spent += process->HelperPrices()[static_cast<size_t>(desk->Hired())] - zone->Cost();
    const int paidFor = exit->ChildGatheringPoint()->TakenChildCount();
    // Earnings while away come into the balance from outside the level.
    const int made = _baseline + PAYMENT * paidFor + process->AwayCollected();
    const int held = player->GetBalance() + exit->GetCashBox()->MoneyAmount() + spent;
    const std::string figures =
        fmt::format("balance {}, cash box {}, spent {}; at the start {}, {} children paid for",
                    player->GetBalance(), exit->GetCashBox()->MoneyAmount(), spent, _baseline, paidFor);
    // The two sides are not treated alike: a surplus has no tolerance, a shortfall has _inFlight.
    // With made 40 and _inFlight 5, held 35 to 40 passes, 41 reports 1 coin from nothing and 34
    // reports 6 lost.
    if (held > made)
        return Broken("cash box", "coins",
                      fmt::format("{} coins made from nothing ({})", held - made, figures));
    if (held < made - _inFlight)
        return Broken("cash box", "coins",
                      fmt::format("{} coins lost, more than the {} that may be in flight ({})", made - held,
                                  _inFlight, figures));
    return std::nullopt;
}

std::optional<BrokenBook> LevelBooks::CheckBounds() {
    // The peak is sampled only when this check is reached, so it is the highest count seen at a
    // check and not over every frame.
    _maxObjects = std::max(_maxObjects, _engine->ObjectCount());
    // The three engine-wide counts fail on reaching their bound, while a pool fails only beyond
    // it: 4000 objects are reported, 200 children in one pool are not, 201 are.
    if (_engine->ObjectCount() >= MAX_OBJECTS)
        return Broken("the engine", "bounds",
                      fmt::format("{} live objects (bound {})", _engine->ObjectCount(), MAX_OBJECTS));
    if (_engine->Tasks().PendingCount() >= MAX_PENDING_TASKS)
        return Broken(
            "the engine", "bounds",
            fmt::format("{} pending tasks (bound {})", _engine->Tasks().PendingCount(), MAX_PENDING_TASKS));
    if (_engine->Sequences().RunningCount() >= MAX_RUNNING_SEQUENCES)
        return Broken("the engine", "bounds",
                      fmt::format("{} running sequences (bound {})", _engine->Sequences().RunningCount(),
                                  MAX_RUNNING_SEQUENCES));
    auto* spawner = _parts.spawner.Get();
    // Each factory's pool is measured on its own, so the bound applies to one pool and not to the
    // sum. The container's path tells which pool grew, with a plain text when there is no
    // container.
    for (const auto& factory : spawner->ChildrenFactories())
        if (factory->GetPool().Size() > MAX_POOL_SIZE)
            return Broken(
                factory->GetPool().Container() ? factory->GetPool().Container()->GetGameObject().Path()
                                               : "a pool",
                "bounds",
                fmt::format("{} children in one pool (bound {})", factory->GetPool().Size(), MAX_POOL_SIZE));
    for (const auto& factory : spawner->ParentFactories())
        if (factory->GetPool().Size() > MAX_POOL_SIZE)
            return Broken(
                factory->GetPool().Container() ? factory->GetPool().Container()->GetGameObject().Path()
                                               : "a pool",
                "bounds",
                fmt::format("{} parents in one pool (bound {})", factory->GetPool().Size(), MAX_POOL_SIZE));
    return std::nullopt;
}

}  // namespace Stats
