#include "characters/parents/ParentBackToHomeState.h"

#include "characters/movement/IMovable.h"
#include "engine/Transform.h"
#include "settings/IChild.h"

namespace Gameplay::Characters::FSM::Parent {

void ParentBackToHomeState::OnStart() {
    StartBackToHomeAsync(StartToken(_cts)).Forget();
}

void ParentBackToHomeState::OnStop() {
    StopToken(_cts);
}

engine::Task<> ParentBackToHomeState::StartBackToHomeAsync(engine::CancellationToken token) {
    if (SqrDistanceTo(_agent.MyDestinationPoint()) > MIN_DIST_TO_RECEIPT_POINT) {
        _engine.MoveTo(_agent.MyDestinationPoint());
        while (!token.IsCancellationRequested() &&
               SqrDistanceTo(_agent.MyDestinationPoint()) > MIN_DIST_TO_RECEIPT_POINT)
            co_await engine::Yield();
        if (token.IsCancellationRequested()) co_return;
    }
    _engine.Stop();

    Gameplay::Characters::Children::IChild* child = _agent.CurrentChild();
    if (!child) co_return;  // never sent here without one: the wait state checks
    child->FollowLeader(_agent.CurrentLeader());
    while (!token.IsCancellationRequested() &&
           SqrDistanceTo(child->MyTransform().Position()) > MIN_DIST_TO_MY_CHILD) {
        // The call found the child still walking to its waiting place and was ignored: call again now
        // that it waits.
        if (child->Status() == Gameplay::Characters::Children::ChildStatus::WAIT)
            child->FollowLeader(_agent.CurrentLeader());
        co_await engine::Yield();
    }
    if (token.IsCancellationRequested()) co_return;

    _agent.PayForChild();
    co_await engine::Delay(WAIT_THROW_MONEY_ANIMATION_TIME);
    if (token.IsCancellationRequested()) co_return;

    _engine.MoveTo(_agent.HomePosition());
    while (!token.IsCancellationRequested() && SqrDistanceTo(_agent.HomePosition()) > MIN_DIST)
        co_await engine::Yield();
    if (token.IsCancellationRequested()) co_return;

    child->ReturnToStorage();
    _agent.ResetChild();
    _agent.ReturnToStorage();
}

}  // namespace Gameplay::Characters::FSM::Parent
