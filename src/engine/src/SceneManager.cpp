#include "engine/SceneManager.h"

#include "engine/Engine.h"

namespace engine {
SceneManager::~SceneManager() = default;
void SceneManager::CompletePendingLoads() {}
void SceneManager::UnloadAll() {}
}  // namespace engine
