// Scenes by name or build index; loads complete at the end of a frame.
#pragma once

#include <string>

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

private:
    Engine& _engine;
};

}  // namespace engine
