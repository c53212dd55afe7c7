// A food point: makes one portion at a time from its pool when the distribution controller ticks it,
// holds it until the player takes it, and takes eaten or thrown portions back.
//
// A point holds at most one portion. A new portion is placed at once and shown one main-loop pass
// later, unless it was taken in between; a portion coming home glides hidden to the point over 0.1 s
// and only then goes back to the pool, so the point may hand the same instance out again.
#pragma once

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/ObjectTemplate.h"
#include "engine/Task.h"
#include "items/FoodItem.h"
#include "items/ICollectionPoint.h"
#include "items/IFactoryStorage.h"
#include "items/Pool.h"

namespace LevelEnvironment::GameItems::Food {

class FoodFactory final : public engine::Component,
                          public ICollectionPoint,
                          public Services::Pooling::IFactoryStorage<FoodItem> {
  public:
    static constexpr int POOL_START_SIZE = 16;
    static constexpr float RETURN_DURATION = 0.1f;  // seconds of the glide home

    // `foodTemplate` carries a FoodItem. Makes the point's sphere collider a trigger volume and the
    // pool's container "[Pool] - {type}" under the point.
    void Init(const engine::ObjectTemplate& foodTemplate);
    // Starts a spawn when the point is empty; does nothing while a portion waits.
    void TrySpawnItem();
    int ItemAmount() const override { return _currentItem ? 1 : 0; }
    IGameItem* GetItem() override;
    void ReturnToStorage(FoodItem* item) override;
    // Cancels the last spawn: its portion, if not shown yet, stays hidden.
    void Clear();

    // ---- for tests and tools
    FoodItem* CurrentItem() const { return _currentItem; }
    const Services::Pooling::Pool<FoodItem>* GetPool() const { return _pool.get(); }

  private:
    static engine::Task<> SpawnItemAsync(engine::WeakRef<FoodFactory> self, engine::CancellationToken token);

    engine::Transform* _myTransform = nullptr;                 // taken in Init
    std::unique_ptr<Services::Pooling::Pool<FoodItem>> _pool;  // none until Init
    FoodItem* _currentItem = nullptr;                          // the portion waiting at the point
    std::optional<engine::CancellationTokenSource> _cts;       // of the last spawn
    bool _spawnRunning = false;                                // a spawn task waits for its pass
};

}  // namespace LevelEnvironment::GameItems::Food
