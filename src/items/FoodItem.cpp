/*
 * Restores a portion's bites for each new life and sends it back to its point when done.
 */
#include "items/FoodItem.h"

#include "engine/Log.h"

namespace LevelEnvironment::GameItems::Food {

void FoodItem::Init(Services::Pooling::IFactoryStorage<FoodItem>& storage) {
    AbstractGameItem::Init(_startAmount);
    _storage = &storage;
}

void FoodItem::DestroyItem() {
    // Hidden first, so the glide home is not seen.
    Hide();
    if (!_storage) {
        engine::log::Warning("Food portion '{}' has no food point to go back to.", GetGameObject().Path());
        return;
    }
    _storage->ReturnToStorage(this);
}

}  // namespace LevelEnvironment::GameItems::Food
