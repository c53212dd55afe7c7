// The parent walks to the point the return area gave it (a place in the line, or the receipt point) and
// waits there; the arrival test (squared ground distance 2, inclusive) runs at once and then every
// 100 ms. A later MoveToPosition only moves the point the test reads; TakeChild sends the parent on to
// collect its child.
#pragma once

#include <optional>

#include "characters/parents/BaseParentState.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Parent {

class ParentMoveToPositionState final : public BaseParentState {
  public:
    static constexpr int CHECK_DESTINATION_TIME = 100;  // milliseconds between two arrival tests
    static constexpr float MIN_DIST_TO_POINT = 2.0f;    // squared ground distance, inclusive

    ParentMoveToPositionState(IParentContextSwitcher& context, IParentAgent& agent,
                              Movement::IMovable& engine)
        : BaseParentState(context, agent), _engine(engine) {}

    void OnStart() override;
    void OnStop() override;

  private:
    void OnBackToHomeChildHandler();
    bool IsDestinationPointReached() const {
        return SqrDistanceTo(_agent.MyDestinationPoint()) <= MIN_DIST_TO_POINT;
    }
    engine::Task<> CheckDestinationAsync(int checkTime, engine::CancellationToken token);

    Movement::IMovable& _engine;
    std::optional<engine::CancellationTokenSource> _cts;
};

}  // namespace Gameplay::Characters::FSM::Parent
