// Hands out parents of one template from a pool kept at a fixed spawn point, initialised and ready to
// act, and takes them back when their trip is over.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/ObjectTemplate.h"
#include "items/IFactoryStorage.h"
#include "items/Pool.h"
#include "settings/CharacterSettings.h"

namespace engine {
class Transform;
}
namespace Gameplay::Characters::Children {
class ParentController;
}

namespace LevelEnvironment::CharacterFactory {

class ParentFactory final
    : public Services::Pooling::IFactoryStorage<Gameplay::Characters::Children::ParentController> {
  public:
    static constexpr int POOL_SIZE = 2;

    // The pool's container "[Pool] - {type}" goes under `root`, at `spawnPosition` with root's rotation.
    ParentFactory(const engine::ObjectTemplate& parentTemplate,
                  const Services::Data::GameSettings::CharacterSettings::Parent& parentSettings,
                  engine::Transform& root, glm::vec3 spawnPosition);

    // A parent placed at the spawn point with the root's rotation, out of the container, then initialised
    // (its home: the spawn point). None only when the pool could not be created (logged).
    Gameplay::Characters::Children::ParentController* Get();
    void ReturnToStorage(Gameplay::Characters::Children::ParentController* parent) override;
    // Builds parents until the pool holds `count`, each prepared (its states made) for its first trip.
    void Reserve(size_t count);

    const Services::Pooling::Pool<Gameplay::Characters::Children::ParentController>& GetPool() const {
        return *_pool;
    }
    glm::vec3 SpawnPosition() const { return _spawnPosition; }

  private:
    engine::Transform* _root;
    glm::vec3 _spawnPosition;
    Services::Data::GameSettings::CharacterSettings::Parent _parentSettings;
    std::unique_ptr<Services::Pooling::Pool<Gameplay::Characters::Children::ParentController>> _pool;
};

}  // namespace LevelEnvironment::CharacterFactory
