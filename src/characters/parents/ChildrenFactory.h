// Hands out children of one template from a pool kept at a fixed spawn point, initialised with the
// children's settings and task list, and takes them back when their day is over.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ObjectTemplate.h"
#include "items/IFactoryStorage.h"
#include "items/Pool.h"
#include "settings/CharacterSettings.h"
#include "settings/ChildValueTask.h"

namespace engine {
class Transform;
}
namespace Gameplay::Characters::Children {
class ChildController;
}

namespace LevelEnvironment::CharacterFactory {

class ChildrenFactory final
    : public Services::Pooling::IFactoryStorage<Gameplay::Characters::Children::ChildController> {
  public:
    static constexpr int POOL_SIZE = 5;

    // The pool's container "[Pool] - {type}" goes under `root`, at `spawnPosition` with root's rotation.
    ChildrenFactory(const engine::ObjectTemplate& childTemplate,
                    const Services::Data::GameSettings::CharacterSettings::Children& childrenSettings,
                    std::vector<Services::Data::GameSettings::ChildValueTask> childrenTasks,
                    engine::Transform& root, glm::vec3 spawnPosition);

    // A child initialised (waiting, first task current), then placed at the spawn point with the root's
    // rotation, out of the container. None only when the pool could not be created (logged).
    Gameplay::Characters::Children::ChildController* Get();
    void ReturnToStorage(Gameplay::Characters::Children::ChildController* child) override;
    // Builds children until the pool holds `count`, each prepared (its states made) for its first trip.
    void Reserve(size_t count);

    const Services::Pooling::Pool<Gameplay::Characters::Children::ChildController>& GetPool() const {
        return *_pool;
    }
    glm::vec3 SpawnPosition() const { return _spawnPosition; }

  private:
    engine::Transform* _root;
    glm::vec3 _spawnPosition;
    Services::Data::GameSettings::CharacterSettings::Children _childrenSettings;
    std::vector<Services::Data::GameSettings::ChildValueTask> _childrenTasks;
    std::unique_ptr<Services::Pooling::Pool<Gameplay::Characters::Children::ChildController>> _pool;
};

}  // namespace LevelEnvironment::CharacterFactory
