// The game's components by the names scene and template files give them. The application calls this once,
// before its engine loads a scene, and so does every test of the game; the engine itself knows none of them.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Gameplay {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace Gameplay
