/*
 * Keeps the child behind its leader with a polling loop, while two event handlers wait to switch
 * the machine to another state. OnStart subscribes the handlers and launches the loop; OnStop
 * undoes both, so the two must be paired. Each pass looks up the leader, then either stops or
 * adjusts speed and path.
 */
#include "characters/children/fsm/ChildFollowLeaderState.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/children/fsm/ChildJoinToQueueState.h"
#include "characters/children/fsm/ChildMoveToPositionState.h"
#include "characters/movement/IMovable.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "items/Vector3Math.h"
#include "settings/ILeader.h"

namespace Gameplay::Characters::FSM::Children {

using Core::Helpers::Vector3Math;
using Gameplay::Characters::Children::ChildStatus;

ChildFollowLeaderState::ChildFollowLeaderState(IChildContextSwitcher& context, IChildAgent& agent,
                                               Movement::IMovable& engine,
                                               Characters::Children::IChild& currentChild)
    : BaseChildState(context, agent), _engine(engine), _currentChild(currentChild) {}

void ChildFollowLeaderState::OnStart() {
    _agent.SetStatus(ChildStatus::KEEP_BUSY);
    _agent.SetDestinationEvent().Subscribe(this, &ChildFollowLeaderState::OnSetDestinationHandler);
    _agent.JoinToQueueInRoomEvent().Subscribe(this, &ChildFollowLeaderState::OnJoinToQueueHandler);
    _cts.emplace();
    // Nobody awaits the loop, so the token is the means by which OnStop ends it.
    StartFollowLeaderAsync(CHECK_REACHED_POINT_TIME, _cts->Token()).Forget();
}

engine::Task<> ChildFollowLeaderState::StartFollowLeaderAsync(int delay, engine::CancellationToken token) {
    float speedMultiplier = 1.0f;
    while (!token.IsCancellationRequested()) {
        ILeader* leader = _agent.CurrentLeader();
        // Ends the loop but not the state: both handlers stay subscribed, so a destination or
        // queue call can still move the child on.
        if (!leader) break;
        const glm::vec3 followPosition = leader->GetFollowPosition(_currentChild);
        if (IsLeaderNear(followPosition)) {
            _engine.Stop();
        } else {
            const glm::vec3 offset = followPosition - _agent.MyTransform().Position();
            // Height counts here, unlike in IsLeaderNear. A value of 4 gives a target of 0.75, and
            // 10 gives 0.9.
            const float sqr = glm::dot(offset, offset);
            // 1 - 1/sqr, between 0.5 and 1 beyond MIN_SQR_DIST: nearer 1 the farther the child lags.
            const float target = sqr > MIN_SQR_DIST ? ((-1.0f / sqr) + 0.5f) + 0.5f : 1.0f;
            // The clamp prevents overshoot. A 5 ms frame gives 0.5, half the way to the target;
            // from 10 ms up it is 1 and the target is reached at once.
            const float t = std::clamp(engine::Time::DeltaTime() * TIME_MULTIPLIER, 0.0f, 1.0f);
            speedMultiplier = speedMultiplier + (target - speedMultiplier) * t;
            _engine.ChangeSpeedMultiplier(speedMultiplier);
            // A walk toward nearly the same point goes on: a new path only once the point has moved.
            if (!_engine.IsWalkingNear(followPosition, REPATH_DISTANCE)) _engine.MoveTo(followPosition);
        }
        co_await engine::Delay(delay);
    }
}

bool ChildFollowLeaderState::IsLeaderNear(glm::vec3 followPosition) const {
    return Vector3Math::GetSqrDistanceXZ(_agent.MyTransform().Position(), followPosition) < MIN_SQR_DIST;
}

void ChildFollowLeaderState::OnStop() {
    _agent.SetDestinationEvent().Unsubscribe(this, &ChildFollowLeaderState::OnSetDestinationHandler);
    _agent.JoinToQueueInRoomEvent().Unsubscribe(this, &ChildFollowLeaderState::OnJoinToQueueHandler);
    // The movement engine is shared with other states, whose walks would otherwise inherit the
    // last multiplier.
    _engine.ChangeSpeedMultiplier(1.0f);
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
}

// SetDestination stored the point before raising the event, so the next state can read it from the
// agent.
void ChildFollowLeaderState::OnSetDestinationHandler() {
    _context.SwitchState<ChildMoveToPositionState>();
}

void ChildFollowLeaderState::OnJoinToQueueHandler() {
    _context.SwitchState<ChildJoinToQueueState>();
}

}  // namespace Gameplay::Characters::FSM::Children
