#include "characters/parents/ParentFactory.h"

#include "characters/parents/CharacterPlacement.h"
#include "characters/parents/ParentController.h"

namespace LevelEnvironment::CharacterFactory {

using Gameplay::Characters::Children::ParentController;

ParentFactory::ParentFactory(const engine::ObjectTemplate& parentTemplate,
                             const Services::Data::GameSettings::CharacterSettings::Parent& parentSettings,
                             engine::Transform& root, glm::vec3 spawnPosition)
    : _root(&root), _spawnPosition(spawnPosition), _parentSettings(parentSettings) {
    engine::Transform& container = CreateSpawnContainer(typeid(ParentController), root, spawnPosition);
    _pool = std::make_unique<Services::Pooling::Pool<ParentController>>(parentTemplate, &container, POOL_SIZE,
                                                                        Services::Pooling::PoolShrink::Never);
}

ParentController* ParentFactory::Get() {
    ParentController* parent = _pool->GetElement();
    if (!parent) return nullptr;
    // Placed before Init, so that home is always the spawn point. A reused parent stands where its last
    // trip ended, up to a few metres short of home on the kindergarten's side; taken as home, that place
    // would creep towards the entrance trip after trip until parents lived in the lobby.
    PlaceAtSpawnPoint(parent->GetTransform(), *_root, _spawnPosition);
    parent->Init(_parentSettings, *this);
    return parent;
}

void ParentFactory::Reserve(size_t count) {
    _pool->Reserve(count);
    for (const auto& element : _pool->Elements())
        if (!element.Used && element.Ref.IsAlive()) element.RealGO->Prepare(_parentSettings);
}

void ParentFactory::ReturnToStorage(ParentController* parent) {
    _pool->ReturnToPool(parent);
}

}  // namespace LevelEnvironment::CharacterFactory
