/*
 * Marks the child busy after a slot visit and waits for one event, a new destination, which
 * switches it to the walking state; the stored point is read there, not here.
 */
#include "characters/children/fsm/ChildCompletedVisitState.h"

#include "characters/children/fsm/ChildMoveToPositionState.h"

namespace Gameplay::Characters::FSM::Children {

using Gameplay::Characters::Children::ChildStatus;

void ChildCompletedVisitState::OnStart() {
    _agent.SetStatus(ChildStatus::KEEP_BUSY);
    _agent.SetDestinationEvent().Subscribe(this, &ChildCompletedVisitState::OnSetDestinationHandler);
}

void ChildCompletedVisitState::OnStop() {
    _agent.SetDestinationEvent().Unsubscribe(this, &ChildCompletedVisitState::OnSetDestinationHandler);
}

void ChildCompletedVisitState::OnSetDestinationHandler() {
    _context.SwitchState<ChildMoveToPositionState>();
}

}  // namespace Gameplay::Characters::FSM::Children
