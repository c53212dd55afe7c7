// Tick registry: objects register under the instance id of their scene object and receive the frame,
// physics and late ticks that the game process forwards, without being ticked by the engine themselves.
//
// The three maps are process-wide: every GameEntityManager instance works on the same maps, which
// outlive scene loads. An instance only forwards ticks and clears the maps; registration is static and
// works whether or not a level runs. The registry holds plain pointers and owns nothing: an entity must
// unregister before it is destroyed.
//
// Changes made from inside a tick call: a pass walks the ids present when it began. An entity removed
// during the pass is not called any more (even if its turn has not come yet), an entity added during the
// pass is first ticked by the next pass. A pass does not catch: an exception thrown by one entity ends
// the pass and propagates to the caller.
#pragma once

#include <memory>
#include <type_traits>

#include "frame/TickInterfaces.h"

namespace Gameplay::Level::GameEntity {

class GameEntityManager {
  public:
    // Adds `entity` to the map of every tick kind it implements (ITick, IFixedTick, ITickLate, in this
    // order) whose map does not hold `id` yet. An id already present keeps its first entity.
    template <class E>
    static void AddEntity(E& entity, int id) {
        if constexpr (std::is_polymorphic_v<E>) {
            auto* object = std::addressof(entity);
            AddKinds(dynamic_cast<ITick*>(object), dynamic_cast<IFixedTick*>(object),
                     dynamic_cast<ITickLate*>(object), id);
        }
    }
    // Removes `id` from every map that holds it; an unknown id is ignored.
    static void RemoveEntity(int id);

    void OnUpdate();       // OnUpdate() of every ITick entity
    void OnFixedUpdate();  // OnFixedUpdate() of every IFixedTick entity
    void OnLateUpdate();   // OnLateUpdate() of every ITickLate entity
    void Clear();          // empties all three maps (shared by every instance)

    // Registered entities per kind (for diagnostics and tests).
    static size_t TickCount();
    static size_t FixedTickCount();
    static size_t TickLateCount();

  private:
    static void AddKinds(ITick* tick, IFixedTick* fixedTick, ITickLate* tickLate, int id);
};

}  // namespace Gameplay::Level::GameEntity
