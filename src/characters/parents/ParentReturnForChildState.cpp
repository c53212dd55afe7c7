/*
 * Runs the way back to the return area as one coroutine, from standing still to the queue request,
 * with the token from OnStart ending it at the next check once OnStop has run.
 */
#include "characters/parents/ParentReturnForChildState.h"

#include "characters/movement/IMovable.h"
#include "characters/parents/ParentWaitState.h"
#include "engine/Transform.h"
#include "lobby/ChildrenReturnArea.h"

namespace Gameplay::Characters::FSM::Parent {

void ParentReturnForChildState::OnStart() {
    const engine::CancellationToken token = StartToken(_cts);
    ReturnForChildAsync(_agent.ReturnForChildDelay(), token).Forget();
}

void ParentReturnForChildState::OnStop() {
    StopToken(_cts);
}

engine::Task<> ParentReturnForChildState::ReturnForChildAsync(double seconds,
                                                              engine::CancellationToken token) {
    _engine.Stop();
    co_await engine::DelaySeconds(seconds);
    if (token.IsCancellationRequested()) co_return;

    auto* area = _agent.ReturnedArea();
    engine::Transform* origin = area ? area->QueueOrigin() : nullptr;
    if (!origin) co_return;  // nowhere to go back to (logged by the area's Init): the parent stays home
    const glm::vec3 destination = origin->Position();
    _engine.MoveTo(destination);
    // Offsets of 10 and 10 give exactly 200 and end the walk, about 14 units from the line's head.
    while (!token.IsCancellationRequested() && SqrDistanceTo(destination) > MIN_DIST_TO_QUEUE_POSITION)
        co_await engine::Yield();
    if (token.IsCancellationRequested()) co_return;

    // This deferred request is tied to the controller's cancellation source, not to this state's
    // token, so the switch below does not cancel it.
    _agent.AddToReturnAreaQueue();
    _context.SwitchState<ParentWaitState>();
}

}  // namespace Gameplay::Characters::FSM::Parent
