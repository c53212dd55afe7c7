/*
 * Runs the whole delivery as one coroutine: the child follows, the reception takes it, the parent
 * goes home and reports. The token is tested after each walk, so a stopped state neither hands
 * over nor reports.
 */
#include "characters/parents/ParentTakingChildState.h"

#include "characters/movement/IMovable.h"
#include "characters/parents/ParentWaitState.h"
#include "engine/Transform.h"
#include "lobby/ChildrenReceptionArea.h"
#include "settings/IChild.h"

namespace Gameplay::Characters::FSM::Parent {

void ParentTakingChildState::OnStart() {
    _engine.Stop();
    StartTakingChildToKindergartenAsync(StartToken(_cts)).Forget();
}

void ParentTakingChildState::OnStop() {
    StopToken(_cts);
}

engine::Task<> ParentTakingChildState::StartTakingChildToKindergartenAsync(engine::CancellationToken token) {
    if (token.IsCancellationRequested()) co_return;
    if (Gameplay::Characters::Children::IChild* child = _agent.CurrentChild())
        child->FollowLeader(_agent.CurrentLeader());

    auto* reception = _agent.ReceptionArea();
    // Without a reception the target is the parent's own position, so the first walk ends at once
    // and the child is dropped from the agent without a hand-over.
    const glm::vec3 point =
        reception ? reception->GetTransform().Position() : _agent.MyTransform().Position();
    _engine.MoveTo(point);
    while (!token.IsCancellationRequested() && SqrDistanceTo(point) > MIN_DIST_TO_POINT)
        co_await engine::Yield();
    if (token.IsCancellationRequested()) co_return;

    if (Gameplay::Characters::Children::IChild* child = _agent.CurrentChild(); child && reception)
        reception->AddChild(*child);
    _agent.ResetChild();
    _engine.MoveTo(_agent.HomePosition());
    while (!token.IsCancellationRequested() && SqrDistanceTo(_agent.HomePosition()) > MIN_DIST_TO_POINT)
        co_await engine::Yield();
    if (token.IsCancellationRequested()) co_return;

    _engine.Stop();
    // Raised before the switch; a ReturnForChildWithDelay called from a handler is deferred by one
    // update, when the wait state is already listening.
    _agent.TookChildCompleted();
    _context.SwitchState<ParentWaitState>();
}

}  // namespace Gameplay::Characters::FSM::Parent
