/*
 * Starts one walk to the stored destination and polls the distance until the child is close
 * enough, then switches to the wait state. Cancelling the token in OnStop ends the polling without
 * that switch.
 */
#include "characters/children/fsm/ChildMoveToPositionState.h"

#include "characters/children/fsm/ChildWaitState.h"
#include "characters/movement/IMovable.h"
#include "engine/Transform.h"
#include "items/Vector3Math.h"

namespace Gameplay::Characters::FSM::Children {

using Core::Helpers::Vector3Math;
using Gameplay::Characters::Children::ChildStatus;

ChildMoveToPositionState::ChildMoveToPositionState(IChildContextSwitcher& context, IChildAgent& agent,
                                                   Movement::IMovable& engine)
    : BaseChildState(context, agent), _engine(engine) {}

void ChildMoveToPositionState::OnStart() {
    _agent.SetStatus(ChildStatus::KEEP_BUSY);
    _cts.emplace();
    // For a child already in place the task switches state before this call returns, so nothing
    // that relies on the state still running may follow it.
    CheckDestinationAsync(CHECK_REACHED_POINT_TIME, _cts->Token()).Forget();
}

engine::Task<> ChildMoveToPositionState::CheckDestinationAsync(int delay, engine::CancellationToken token) {
    _engine.MoveTo(_agent.DestinationPoint());
    while (!token.IsCancellationRequested() && !IsReachedDestination()) co_await engine::Delay(delay);
    // Arrived (possibly at once, inside OnStart): wait there.
    if (!token.IsCancellationRequested()) _context.SwitchState<ChildWaitState>();
}

// The limit applies to the square: 0.9 units away gives 0.81 and counts as arrived, exactly 1 unit
// does not.
bool ChildMoveToPositionState::IsReachedDestination() const {
    return Vector3Math::GetSqrDistanceXZ(_agent.MyTransform().Position(), _agent.DestinationPoint()) <
           MIN_DIST;
}

void ChildMoveToPositionState::OnStop() {
    // No source means no walk is being checked, so a repeated stop does nothing.
    if (!_cts) return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

}  // namespace Gameplay::Characters::FSM::Children
