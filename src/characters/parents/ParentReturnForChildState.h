// The parent stands for its return delay, then walks towards the return area's line and, within squared
// ground distance 200 of the line's head, asks to be queued (one update later) and waits.
#pragma once

#include <optional>

#include "characters/parents/BaseParentState.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Parent {

class ParentReturnForChildState final : public BaseParentState {
  public:
    static constexpr float MIN_DIST_TO_QUEUE_POSITION = 200.0f;  // squared ground distance

    ParentReturnForChildState(IParentContextSwitcher& context, IParentAgent& agent,
                              Movement::IMovable& engine)
        : BaseParentState(context, agent), _engine(engine) {}

    void OnStart() override;
    void OnStop() override;

  private:
    engine::Task<> ReturnForChildAsync(double seconds, engine::CancellationToken token);

    Movement::IMovable& _engine;
    std::optional<engine::CancellationTokenSource> _cts;
};

}  // namespace Gameplay::Characters::FSM::Parent
