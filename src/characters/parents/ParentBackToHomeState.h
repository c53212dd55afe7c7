// The parent collects its child and leaves: it walks to the receipt point (squared ground distance 2),
// calls the child, waits until the child is within 20, pays, stands 2200 ms for its throw and walks home
// (5); there the child and the parent go back to their pools.
//
// A child still walking to its waiting place when it is called ignores the call; the parent calls it
// again as soon as it stands waiting, so no parent waits for a child that never comes. A walk to the
// receipt point or a child kept away by a crowd is waited for 30 s at most; then the parent goes on
// from where it stands (the child follows it home).
#pragma once

#include <optional>

#include "characters/parents/BaseParentState.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Parent {

class ParentBackToHomeState final : public BaseParentState {
  public:
    static constexpr float MIN_DIST = 5.0f;                       // squared ground distance to home
    static constexpr float MIN_DIST_TO_RECEIPT_POINT = 2.0f;      // squared ground distance
    static constexpr float MIN_DIST_TO_MY_CHILD = 20.0f;          // squared ground distance
    static constexpr int WAIT_THROW_MONEY_ANIMATION_TIME = 2200;  // milliseconds
    // How long a blocked walk to the receipt point, or a blocked child, is waited for; game seconds.
    static constexpr double MAX_WALK_TO_RECEIPT_SECONDS = 30.0;
    static constexpr double MAX_WAIT_FOR_CHILD_SECONDS = 30.0;

    ParentBackToHomeState(IParentContextSwitcher& context, IParentAgent& agent, Movement::IMovable& engine)
        : BaseParentState(context, agent), _engine(engine) {}

    void OnStart() override;
    void OnStop() override;

  private:
    engine::Task<> StartBackToHomeAsync(engine::CancellationToken token);

    Movement::IMovable& _engine;
    std::optional<engine::CancellationTokenSource> _cts;
};

}  // namespace Gameplay::Characters::FSM::Parent
