#include "engine/SceneManager.h"

#include <fmt/format.h>

#include "engine/Engine.h"

namespace engine {
SceneManager::~SceneManager() = default;
void SceneManager::CompletePendingLoads() {}
void SceneManager::UnloadAll() {}
Result<ObjectTemplate> SceneManager::LoadTemplate(std::string_view name) {
    return LoadError{fmt::format("templates/{}.json", name), "", "template assets are not loaded yet"};
}
}  // namespace engine
