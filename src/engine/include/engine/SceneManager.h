// Scenes by name or build index; loads complete at the end of a frame.
#pragma once

#include <string>
#include <string_view>

#include "engine/LoadError.h"
#include "engine/ObjectTemplate.h"

namespace engine {

class Engine;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : _engine(engine) {}
    ~SceneManager();
    // Frame phase 11.
    void CompletePendingLoads();
    // Application end: every scene's objects are destroyed.
    void UnloadAll();

    // The template asset assets/templates/NAME.json, parsed and checked once, then cached.
    Result<ObjectTemplate> LoadTemplate(std::string_view name);

  private:
    Engine& _engine;
};

}  // namespace engine
