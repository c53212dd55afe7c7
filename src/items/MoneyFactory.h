// The level's one source of coins: a pool of coin items made from the configured coin template. Owned by
// the game process; shared with the return area, the cash box and the player.
#pragma once

#include <memory>

#include "engine/ObjectTemplate.h"
#include "items/IFactoryStorage.h"
#include "items/MoneyItem.h"
#include "items/Pool.h"

namespace engine {
class Transform;
}

namespace LevelEnvironment::GameItems::Money {

class MoneyFactory final : public Services::Pooling::IFactoryStorage<MoneyItem> {
  public:
    static constexpr int POOL_START_SIZE = 10;

    // The pool's container "[Pool] - {type}" is made under `root` at its local origin.
    MoneyFactory(const engine::ObjectTemplate& moneyTemplate, engine::Transform& root);

    // A coin of amount 1, active but hidden, wherever the pool left it: the caller places it before
    // showing it. None only when the pool could not be created (logged).
    MoneyItem* Get();
    void ReturnToStorage(MoneyItem* money) override;

    const Services::Pooling::Pool<MoneyItem>& GetPool() const { return *_pool; }

  private:
    std::unique_ptr<Services::Pooling::Pool<MoneyItem>> _pool;
};

}  // namespace LevelEnvironment::GameItems::Money
