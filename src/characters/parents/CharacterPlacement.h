// What the two character factories share: their pool container at a spawn point, and placing a character
// handed out there.
#pragma once

#include <typeinfo>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace LevelEnvironment::CharacterFactory {

// "[Pool] - {type}" under `root`, at `spawnPosition` with the root's rotation.
engine::Transform& CreateSpawnContainer(const std::type_info& pooledType, engine::Transform& root,
                                        glm::vec3 spawnPosition);
// The character at `spawnPosition` with the root's rotation, detached from its container (world pose kept).
void PlaceAtSpawnPoint(engine::Transform& character, const engine::Transform& root, glm::vec3 spawnPosition);

}  // namespace LevelEnvironment::CharacterFactory
