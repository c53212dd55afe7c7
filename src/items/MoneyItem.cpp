/*
 * Sets a coin's amount on each hand-out and returns it to the storage given then.
 */
#include "items/MoneyItem.h"

#include "engine/Log.h"

namespace LevelEnvironment::GameItems::Money {

void MoneyItem::Init(Services::Pooling::IFactoryStorage<MoneyItem>& storage) {
    AbstractGameItem::Init(1);
    _storage = &storage;
}

void MoneyItem::DestroyItem() {
    Hide();
    // Without an earlier Init the coin is only hidden and a warning logged.
    if (!_storage) {
        engine::log::Warning("Coin '{}' has no factory to go back to.", GetGameObject().Path());
        return;
    }
    _storage->ReturnToStorage(this);
}

}  // namespace LevelEnvironment::GameItems::Money
