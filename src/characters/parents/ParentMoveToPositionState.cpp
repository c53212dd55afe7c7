/*
 * Starts the walk once and then polls the distance until the parent arrives or the state is
 * stopped, while a subscription held from OnStart to OnStop lets a collected child cut the walk
 * short.
 */
#include "characters/parents/ParentMoveToPositionState.h"

#include "characters/movement/IMovable.h"
#include "characters/parents/ParentBackToHomeState.h"
#include "characters/parents/ParentWaitState.h"

namespace Gameplay::Characters::FSM::Parent {

void ParentMoveToPositionState::OnStart() {
    _agent.BackToHomeChildEvent().Subscribe(this, &ParentMoveToPositionState::OnBackToHomeChildHandler);
    CheckDestinationAsync(CHECK_DESTINATION_TIME, StartToken(_cts)).Forget();
}

void ParentMoveToPositionState::OnStop() {
    _agent.BackToHomeChildEvent().Unsubscribe(this, &ParentMoveToPositionState::OnBackToHomeChildHandler);
    StopToken(_cts);
}

void ParentMoveToPositionState::OnBackToHomeChildHandler() {
    _context.SwitchState<ParentBackToHomeState>();
}

engine::Task<> ParentMoveToPositionState::CheckDestinationAsync(int checkTime,
                                                                engine::CancellationToken token) {
    // Offsets of 1 in x and 1 in z give 1 + 1 = 2, which counts as reached.
    if (IsDestinationPointReached()) {
        _context.SwitchState<ParentWaitState>();  // still inside OnStart
        co_return;
    }
    _engine.MoveTo(_agent.MyDestinationPoint());
    while (!token.IsCancellationRequested() && !IsDestinationPointReached())
        co_await engine::Delay(checkTime);
    // The state may have been stopped during the delay; switching now would pull the parent out of
    // its newer state.
    if (token.IsCancellationRequested()) co_return;
    _context.SwitchState<ParentWaitState>();
}

}  // namespace Gameplay::Characters::FSM::Parent
