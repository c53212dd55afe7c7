/*
 * Sets the world pose of pool containers and of the characters taken from them, both facing the
 * way the root does.
 */
#include "characters/parents/CharacterPlacement.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "items/Pool.h"

namespace LevelEnvironment::CharacterFactory {

engine::Transform& CreateSpawnContainer(const std::type_info& pooledType, engine::Transform& root,
                                        glm::vec3 spawnPosition) {
    engine::Transform& container = Services::Pooling::CreatePoolContainer(pooledType, root).GetTransform();
    container.SetPositionAndRotation(spawnPosition, root.Rotation());
    return container;
}

void PlaceAtSpawnPoint(engine::Transform& character, const engine::Transform& root, glm::vec3 spawnPosition) {
    character.SetPositionAndRotation(spawnPosition, root.Rotation());
    // Once detached, the character no longer follows its container or the root when they move.
    character.SetParent(nullptr, true);
}

}  // namespace LevelEnvironment::CharacterFactory
