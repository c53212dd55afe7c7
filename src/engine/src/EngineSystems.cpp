// The engine's own services, in the order every engine makes them.
#include "engine/AnalyticsClient.h"
#include "engine/Audio.h"
#include "engine/CameraDirector.h"
#include "engine/EngineSystem.h"
#include "engine/Haptics.h"
#include "engine/Navigation.h"
#include "engine/Particles.h"
#include "engine/PhysicsWorld.h"
#include "engine/UiSystem.h"

namespace engine {

std::unique_ptr<EngineSystem> MakeInputPhase(Engine& engine);  // InputPhase.cpp

namespace {
template <class T>
std::unique_ptr<EngineSystem> Make(Engine& engine) {
    return std::make_unique<T>(engine);
}
}  // namespace

std::vector<SystemRegistration> EngineSystems() {
    // The Engine constructor sorts by these numbers, which fix both creation and call order. The
    // gaps leave room for others: a system with order 150 is made, and called in each phase, after
    // PhysicsWorld at 100 and before NavigationSystem at 200.
    return {
        {10, MakeInputPhase},   {40, Make<Haptics>},       {41, Make<AnalyticsClient>},
        {45, Make<Audio>},      {100, Make<PhysicsWorld>}, {200, Make<NavigationSystem>},
        {210, Make<Particles>}, {700, Make<UiSystem>},     {900, Make<CameraDirector>},
    };
}

}  // namespace engine
