// The parent leads its child to the reception, hands it over there (within squared ground distance 10
// of the reception's position), walks home and, once home (10 again), tells the spawner and waits.
#pragma once

#include <optional>

#include "characters/parents/BaseParentState.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Parent {

class ParentTakingChildState final : public BaseParentState {
  public:
    static constexpr float MIN_DIST_TO_POINT = 10.0f;  // squared ground distance: reception and home

    ParentTakingChildState(IParentContextSwitcher& context, IParentAgent& agent, Movement::IMovable& engine)
        : BaseParentState(context, agent), _engine(engine) {}

    void OnStart() override;
    void OnStop() override;

  private:
    engine::Task<> StartTakingChildToKindergartenAsync(engine::CancellationToken token);

    Movement::IMovable& _engine;
    std::optional<engine::CancellationTokenSource> _cts;
};

}  // namespace Gameplay::Characters::FSM::Parent
