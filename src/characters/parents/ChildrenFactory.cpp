/*
 * Lends out pooled children of one template and takes them back. The constructor sets up the
 * container and the pool; Get then initialises and places a child on every loan, while Reserve
 * does the building and preparing ahead of time. Settings and tasks are held as the factory's own
 * copies, so both paths give children the same data.
 */
#include "characters/parents/ChildrenFactory.h"

#include "characters/children/ChildController.h"
#include "characters/parents/CharacterPlacement.h"

namespace LevelEnvironment::CharacterFactory {

using Gameplay::Characters::Children::ChildController;

ChildrenFactory::ChildrenFactory(
    const engine::ObjectTemplate& childTemplate,
    const Services::Data::GameSettings::CharacterSettings::Children& childrenSettings,
    std::vector<Services::Data::GameSettings::ChildValueTask> childrenTasks, engine::Transform& root,
    glm::vec3 spawnPosition)
    : _root(&root),
      _spawnPosition(spawnPosition),
      _childrenSettings(childrenSettings),
      _childrenTasks(std::move(childrenTasks)) {
    engine::Transform& container = CreateSpawnContainer(typeid(ChildController), root, spawnPosition);
    _pool = std::make_unique<Services::Pooling::Pool<ChildController>>(childTemplate, &container, POOL_SIZE,
                                                                       Services::Pooling::PoolShrink::Never);
}

ChildController* ChildrenFactory::Get() {
    ChildController* child = _pool->GetElement();
    if (!child) return nullptr;
    // Runs on every loan, not just the first, so a reused child starts afresh. It also receives
    // this factory, the storage it belongs to.
    child->Init(_childrenSettings, *this, _childrenTasks);
    PlaceAtSpawnPoint(child->GetTransform(), *_root, _spawnPosition);
    return child;
}

void ChildrenFactory::Reserve(size_t count) {
    _pool->Reserve(count);
    // Goes over all idle living children, including those built before this call; ones in use are
    // passed over so that a trip under way is not disturbed.
    for (const auto& element : _pool->Elements())
        if (!element.Used && element.Ref.IsAlive())
            element.RealGO->Prepare(_childrenSettings, _childrenTasks);
}

void ChildrenFactory::ReturnToStorage(ChildController* child) {
    _pool->ReturnToPool(child);
}

}  // namespace LevelEnvironment::CharacterFactory
