// Drives the process-wide input system from the frame: queued device events are applied in the input
// phase, and every engine starts with devices at rest.
#include "engine/EngineSystem.h"
#include "engine/InputSystem.h"

#include <memory>

namespace engine {

class InputPhase final : public EngineSystem {
  public:
    explicit InputPhase(Engine&) { InputSystem::Reset(); }
    ~InputPhase() override { InputSystem::Reset(); }
    void OnInputPhase() override { InputSystem::Update(); }
};

std::unique_ptr<EngineSystem> MakeInputPhase(Engine& engine) {
    return std::make_unique<InputPhase>(engine);
}

}  // namespace engine
