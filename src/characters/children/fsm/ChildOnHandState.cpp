/*
 * Halts the child's own movement while it is carried and waits for one of two put-down events,
 * each of which leads to its own next state.
 */
#include "characters/children/fsm/ChildOnHandState.h"

#include "characters/children/fsm/ChildJoinToQueueState.h"
#include "characters/children/fsm/ChildMoveToPositionState.h"
#include "characters/movement/IMovable.h"

namespace Gameplay::Characters::FSM::Children {

using Gameplay::Characters::Children::ChildStatus;

ChildOnHandState::ChildOnHandState(IChildContextSwitcher& context, IChildAgent& agent,
                                   Movement::IMovable& engine)
    : BaseChildState(context, agent), _engine(engine) {}

void ChildOnHandState::OnStart() {
    _agent.SetStatus(ChildStatus::KEEP_BUSY);
    // Leaving the walking or following state cancels only its loop, not the engine's current move,
    // so that move has to be ended here.
    _engine.Stop();
    _agent.SetDestinationEvent().Subscribe(this, &ChildOnHandState::OnSetDestinationHandler);
    _agent.JoinToQueueInRoomEvent().Subscribe(this, &ChildOnHandState::OnJoinToQueueHandler);
}

void ChildOnHandState::OnStop() {
    _agent.SetDestinationEvent().Unsubscribe(this, &ChildOnHandState::OnSetDestinationHandler);
    _agent.JoinToQueueInRoomEvent().Unsubscribe(this, &ChildOnHandState::OnJoinToQueueHandler);
}

// The controller stores the point before raising the event, so the walking state finds it on
// start.
void ChildOnHandState::OnSetDestinationHandler() {
    _context.SwitchState<ChildMoveToPositionState>();
}

// Likewise, the queue state reads the stored place and look direction as soon as it starts.
void ChildOnHandState::OnJoinToQueueHandler() {
    _context.SwitchState<ChildJoinToQueueState>();
}

}  // namespace Gameplay::Characters::FSM::Children
