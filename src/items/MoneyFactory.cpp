/*
 * Lends coins from a pool, passing itself to each as the storage its DestroyItem returns to.
 */
#include "items/MoneyFactory.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace LevelEnvironment::GameItems::Money {

MoneyFactory::MoneyFactory(const engine::ObjectTemplate& moneyTemplate, engine::Transform& root) {
    engine::GameObject& container = Services::Pooling::CreatePoolContainer(typeid(MoneyItem), root);
    _pool = std::make_unique<Services::Pooling::Pool<MoneyItem>>(
        moneyTemplate, &container.GetTransform(), POOL_START_SIZE, Services::Pooling::PoolShrink::Never);
}

MoneyItem* MoneyFactory::Get() {
    MoneyItem* coin = _pool->GetElement();
    if (!coin) return nullptr;
    // Repeated on each hand-out, since a reused coin may have been spent down to 0.
    coin->Init(*this);
    coin->Hide();
    return coin;
}

void MoneyFactory::ReturnToStorage(MoneyItem* money) {
    // Unlike a food portion, a coin goes back at once, without a glide.
    _pool->ReturnToPool(money);
}

}  // namespace LevelEnvironment::GameItems::Money
