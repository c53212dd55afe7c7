// A world service that takes part in the frame (physics, navigation, input, UI...). Systems register
// themselves with ENGINE_REGISTER_SYSTEM; every Engine makes one instance of each, in `order`.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LoadError.h"

namespace engine {

class Engine;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;

    // Frame phase 2: apply queued device events, notify actions.
    virtual void OnInputPhase() {}
    // Frame phase 3, once per fixed step after the physics-tick hooks: step the world, then deliver
    // overlap reports. `dt` is the fixed step in seconds.
    virtual void OnPhysicsStep(float dt) {}
    // Frame phase 5, after the frame hooks: e.g. the crowd update. `dt` is the frame time in seconds.
    virtual void OnAfterFrameHooks(float dt) {}
    // Before a scene replaces the active one: what is wrong with its "settings" object for this system
    // (errors name `file` and the JSON path). Any error keeps the scene from loading.
    virtual std::vector<LoadError> CheckSceneSettings(const nlohmann::json& settings,
                                                      const std::string& file) const {
        return {};
    }
    // A scene finished loading; `settings` is its "settings" object (may be empty).
    virtual void OnSceneLoaded(int sceneId, const nlohmann::json& settings) {}
    // A scene's objects are about to be destroyed.
    virtual void OnSceneUnloading(int sceneId) {}
};

// A service an engine makes at its start: systems run in ascending `order` within a phase (the engine's
// own: input 10, haptics 40, analytics 41, physics 100, navigation 200, UI 700, cameras 900).
struct SystemRegistration {
    int order;
    std::function<std::unique_ptr<EngineSystem>(Engine&)> make;
};
// The engine's own services (EngineSystems.cpp); every engine makes them, then those of its options.
std::vector<SystemRegistration> EngineSystems();

// What ENGINE_REGISTER_SYSTEM leaves: a service every engine of the process makes, for tools and tests.
// The engine's own are listed in EngineSystems and a game's go into EngineOptions::systems, so that
// nothing depends on which object files a program links.
struct SystemRegistrar {
    SystemRegistrar(int order, std::function<std::unique_ptr<EngineSystem>(Engine&)> make);
};

}  // namespace engine

#define ENGINE_SYSTEM_CONCAT2(a, b) a##b
#define ENGINE_SYSTEM_CONCAT(a, b) ENGINE_SYSTEM_CONCAT2(a, b)
// Tools and tests, in one .cpp: ENGINE_REGISTER_SYSTEM(MySystem, 100); T needs a constructor taking Engine&.
#define ENGINE_REGISTER_SYSTEM(T, ORDER)                                                 \
    static const ::engine::SystemRegistrar ENGINE_SYSTEM_CONCAT(_systemReg_, __LINE__) { \
        ORDER, [](::engine::Engine& e) -> std::unique_ptr<::engine::EngineSystem> {      \
            return std::make_unique<T>(e);                                               \
        }                                                                                \
    }
