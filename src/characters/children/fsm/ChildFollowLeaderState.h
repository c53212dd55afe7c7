// Following a leader (a parent bringing the child in or taking it home). Once per frame the child asks the
// leader for its follow point: within MIN_SQR_DIST (squared ground distance) it stands still, farther away
// it walks there (asking for a new walk only once the point has moved REPATH_DISTANCE from the one it walks
// to) with a speed multiplier of about 1 - 1/sqr, so a child that lags behind catches up at
// nearly full speed and one close behind slows down. The loop ends only when the state is left (or the
// leader is gone); leaving restores the multiplier to 1.
#pragma once

#include <optional>

#include "characters/children/fsm/BaseChildState.h"
#include "engine/Task.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Children {

class ChildFollowLeaderState final : public BaseChildState {
  public:
    static constexpr int CHECK_REACHED_POINT_TIME = 1;  // milliseconds between iterations (one frame)
    static constexpr float MIN_SQR_DIST = 2.0f;         // squared distance
    static constexpr float TIME_MULTIPLIER = 100.0f;    // multiplier smoothing per second of frame time
    static constexpr float REPATH_DISTANCE = 0.3f;      // metres the follow point moves before a new walk

    ChildFollowLeaderState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine,
                           Characters::Children::IChild& currentChild);

    void OnStart() override;
    void OnStop() override;

  private:
    engine::Task<> StartFollowLeaderAsync(int delay, engine::CancellationToken token);
    bool IsLeaderNear(glm::vec3 followPosition) const;
    void OnSetDestinationHandler();
    void OnJoinToQueueHandler();

    Movement::IMovable& _engine;
    Characters::Children::IChild& _currentChild;          // the child itself, named to the leader
    std::optional<engine::CancellationTokenSource> _cts;  // of the follow loop while the state runs
};

}  // namespace Gameplay::Characters::FSM::Children
