#include "frame/GameEntityManager.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"

namespace Gameplay::Level::GameEntity {
namespace {

// One registration. The serial tells a pass apart an entity that was removed and re-added under the
// same id while the pass ran.
template <class I>
struct Entry {
    I* entity;
    std::uint64_t serial;
};

// The map's nodes come from the engine's pooled blocks: characters taken from their pools register
// again each time they are handed out, and a registration should not cost a heap allocation.
template <class I>
using EntryMap =
    std::map<int, Entry<I>, std::less<int>, engine::detail::PooledAllocator<std::pair<const int, Entry<I>>>>;

template <class I>
struct EntityMap : EntryMap<I> {
    // The (id, serial) pairs present when a pass began, kept between passes so that a pass allocates
    // nothing once it has run with as many entities; `passing` marks a pass under way (a pass started
    // from inside one takes a list of its own).
    std::vector<std::pair<int, std::uint64_t>> present;
    bool passing = false;
};

// The maps and the serial of the current engine, created empty on first use (a game's ticking entities
// are its own: two games in one process tick apart); with no engine running, the process's own.
struct EntityMaps {
    EntityMap<ITick> tick;
    EntityMap<IFixedTick> fixedTick;
    EntityMap<ITickLate> tickLate;
    std::uint64_t serial = 0;
};
EntityMaps& Maps() {
    if (engine::Engine* e = engine::Engine::TryCurrent()) return e->Local<EntityMaps>();
    static EntityMaps none;
    return none;
}

std::uint64_t NextSerial() {
    return ++Maps().serial;
}
EntityMap<ITick>& TickEntity() {
    return Maps().tick;
}
EntityMap<IFixedTick>& FixedTickEntity() {
    return Maps().fixedTick;
}
EntityMap<ITickLate>& TickLateEntity() {
    return Maps().tickLate;
}

template <class I>
void Add(EntityMap<I>& map, I* entity, int id) {
    if (entity != nullptr) map.try_emplace(id, Entry<I>{entity, NextSerial()});
}

// Visits the registrations present when the pass began, skipping those removed since.
template <class I, void (I::*Call)()>
void RunPass(EntityMap<I>& map) {
    if (map.empty()) return;
    std::vector<std::pair<int, std::uint64_t>> nested;
    const bool outer = !map.passing;
    auto& present = outer ? map.present : nested;
    present.clear();
    for (const auto& [id, entry] : map) present.emplace_back(id, entry.serial);
    struct Passing {
        EntityMap<I>& map;
        bool outer;
        ~Passing() {
            if (outer) map.passing = false;
        }
    } passing{map, outer};
    map.passing = true;
    for (size_t i = 0; i < present.size(); ++i) {
        const auto [id, serial] = present[i];
        auto it = map.find(id);
        if (it == map.end() || it->second.serial != serial) continue;
        (it->second.entity->*Call)();
    }
}

}  // namespace

void GameEntityManager::AddKinds(ITick* tick, IFixedTick* fixedTick, ITickLate* tickLate, int id) {
    Add(TickEntity(), tick, id);
    Add(FixedTickEntity(), fixedTick, id);
    Add(TickLateEntity(), tickLate, id);
}

void GameEntityManager::RemoveEntity(int id) {
    TickEntity().erase(id);
    FixedTickEntity().erase(id);
    TickLateEntity().erase(id);
}

void GameEntityManager::OnUpdate() {
    RunPass<ITick, &ITick::OnUpdate>(TickEntity());
}
void GameEntityManager::OnFixedUpdate() {
    RunPass<IFixedTick, &IFixedTick::OnFixedUpdate>(FixedTickEntity());
}
void GameEntityManager::OnLateUpdate() {
    RunPass<ITickLate, &ITickLate::OnLateUpdate>(TickLateEntity());
}

void GameEntityManager::Clear() {
    TickEntity().clear();
    FixedTickEntity().clear();
    TickLateEntity().clear();
}

size_t GameEntityManager::TickCount() {
    return TickEntity().size();
}
size_t GameEntityManager::FixedTickCount() {
    return FixedTickEntity().size();
}
size_t GameEntityManager::TickLateCount() {
    return TickLateEntity().size();
}

}  // namespace Gameplay::Level::GameEntity
