/*
 * Runs one food point's cycle around a pool of portions. TrySpawnItem starts a coroutine that
 * takes an instance, sets it down and shows it a pass later; GetItem hands it over;
 * ReturnToStorage brings it home. _currentItem decides whether a new spawn may start, and Init
 * must come first because it builds the pool.
 */
#include "items/FoodFactory.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace LevelEnvironment::GameItems::Food {

void FoodFactory::Init(const engine::ObjectTemplate& foodTemplate) {
    _myTransform = &GetTransform();
    if (auto* volume = GetComponent<engine::SphereCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Food point '{}' has no sphere collider: the player cannot take food from it.",
                             GetGameObject().Path());
    engine::GameObject& container = Services::Pooling::CreatePoolContainer(typeid(FoodItem), *_myTransform);
    _pool = std::make_unique<Services::Pooling::Pool<FoodItem>>(
        foodTemplate, &container.GetTransform(), POOL_START_SIZE, Services::Pooling::PoolShrink::Never);
    _myTransform->ReserveChildren(_myTransform->ChildCount() + 1);  // the portion waiting here
}

void FoodFactory::TrySpawnItem() {
    if (_currentItem || !_pool) return;
    // A source whose spawn has ended is seen by nobody any more: it serves again rather than being
    // replaced, which saves an allocation per portion.
    if (!_cts || _spawnRunning) _cts.emplace();
    _spawnRunning = true;
    SpawnItemAsync(engine::WeakRef<FoodFactory>(this), _cts->Token()).Forget();
}

// Static with a weak reference, since the point may be destroyed during the yield; its members are
// not touched afterwards until the reference has been checked again.
engine::Task<> FoodFactory::SpawnItemAsync(engine::WeakRef<FoodFactory> self,
                                           engine::CancellationToken token) {
    FoodFactory& point = *self.Get();
    FoodItem* item = point._pool->GetElement();
    if (!item) {
        point._spawnRunning = false;
        co_return;
    }
    point._currentItem = item;
    item->Init(point);
    item->Take(*point._myTransform);
    // A duration of 0 places the portion at once instead of leaving it to Take's 0.3 s glide.
    item->SetPosition(point._myTransform->Position(), 0.0f, nullptr);
    co_await engine::Yield();
    FoodFactory* alive = self.Get();
    if (!alive) co_return;
    alive->_spawnRunning = false;
    // GetItem empties _currentItem, so a portion taken during the yield is not shown from here.
    if (!token.IsCancellationRequested() && alive->_currentItem) alive->_currentItem->Show();
}

IGameItem* FoodFactory::GetItem() {
    FoodItem* item = _currentItem;
    _currentItem = nullptr;
    return item;
}

void FoodFactory::ReturnToStorage(FoodItem* item) {
    if (!item || !_pool) {
        engine::log::Warning("Object is not element of pool.");
        return;
    }
    item->Take(*_myTransform);
    // The instance stays marked used during the glide, so GetElement cannot hand it out before the
    // callback runs.
    item->SetPosition(_myTransform->Position(), RETURN_DURATION, [this, item] { _pool->ReturnToPool(item); });
}

void FoodFactory::Clear() {
    if (!_cts) return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

}  // namespace LevelEnvironment::GameItems::Food
