// The coin source of the win screen's count-up. Emit makes a burst of hidden coin images at the emitter,
// one per frame, as its children, and raises OnEmitCoinsEvent after the last one's frame. Push flies
// them, one every 0.05 s: each shows, springs to a random point of the square of half-size spawnRadius
// around the emitter, then flies to where the target stands at that moment.
//
// Distances are the emitter's local units (canvas units on a canvas); the scatter point is the
// emitter's position plus the offset carried through the emitter's transform. The coins stay as hidden
// children of the emitter after they arrive; a new burst forgets the list, not the objects.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/Sequence.h"

namespace engine {
class Transform;
}

namespace Gameplay::Level::UI {

class MoneyEmiter : public engine::Component {
  public:
    static constexpr double LAUNCH_INTERVAL = 0.05;      // seconds between two coins' launches
    static constexpr float SCATTER_MIN_DURATION = 0.2f;  // seconds, first leg
    static constexpr float SCATTER_MAX_DURATION = 0.5f;

    MoneyEmiter() { _coins.reserve(100); }

    // A burst of max(1, partCount) coins, each carrying addedSum / partCount (the remainder is dropped).
    void Emit(const engine::ObjectTemplate& coinPrefab, int addedSum, int partCount);
    // Flies the burst's coins to `target`.
    void Push(engine::Transform& target);

    // Raised when a burst has been made.
    engine::Event<> OnEmitCoinsEvent;

    // The coins of the current burst that still exist, in the order they were made.
    std::vector<engine::GameObject*> Coins() const;

    static void Reflect(engine::ComponentType<MoneyEmiter>& t);

  private:
    engine::Sequence EmitRoutine(engine::ObjectTemplate coinPrefab, int sum, int partCount);
    engine::Sequence PushRoutine(engine::WeakRef<engine::GameObject> target);
    void Fly(engine::GameObject& coin, engine::WeakRef<engine::GameObject> target);

    float spawnRadius = 500.0f;  // half-size of the scatter square, local units, >= 0
    float minDuration = 0.25f;   // seconds, shortest flight from the scatter point to the target
    float maxDuration = 0.5f;    // seconds, longest such flight
    std::vector<engine::WeakRef<engine::GameObject>> _coins;  // the current burst, in order made
};

}  // namespace Gameplay::Level::UI
