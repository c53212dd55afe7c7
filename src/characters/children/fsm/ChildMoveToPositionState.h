// Walking to the stored destination (a gathering point's place). The walk goes to the point given at the
// start; the arrival test reads the stored destination every frame, so a SetDestination during the walk
// moves the finish line but not the walk. On arrival (squared ground distance below MIN_DIST) the child
// waits. The state handles no events: whatever arrives during the walk only stores its data.
#pragma once

#include <optional>

#include "characters/children/fsm/BaseChildState.h"
#include "engine/Task.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Children {

class ChildMoveToPositionState final : public BaseChildState {
  public:
    static constexpr int CHECK_REACHED_POINT_TIME = 1;  // milliseconds between checks (one frame)
    static constexpr float MIN_DIST = 1.0f;             // squared ground distance, strict

    ChildMoveToPositionState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine);

    void OnStart() override;
    void OnStop() override;

  private:
    engine::Task<> CheckDestinationAsync(int delay, engine::CancellationToken token);
    bool IsReachedDestination() const;

    Movement::IMovable& _engine;
    std::optional<engine::CancellationTokenSource> _cts;  // of the walk while the state runs
};

}  // namespace Gameplay::Characters::FSM::Children
