#include "characters/parents/ParentBackToHomeState.h"

#include "characters/movement/IMovable.h"
#include "engine/Cooldown.h"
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
        // The same for a parent the crowd keeps from the receipt point: it calls its child from where it
        // stands.
        engine::Cooldown patience;
        patience.Start(MAX_WALK_TO_RECEIPT_SECONDS);
        while (!token.IsCancellationRequested() && !patience.IsOver() &&
               SqrDistanceTo(_agent.MyDestinationPoint()) > MIN_DIST_TO_RECEIPT_POINT)
            co_await engine::Yield();
        if (token.IsCancellationRequested()) co_return;
    }
    _engine.Stop();

    Gameplay::Characters::Children::IChild* child = _agent.CurrentChild();
    if (!child) co_return;  // never sent here without one: the wait state checks
    child->FollowLeader(_agent.CurrentLeader());
    // A child hemmed in by a crowd may never get through: after a while the parent pays all the same
    // and leaves, the child following it home, so one blocked child cannot stop every family behind it.
    engine::Cooldown patience;
    patience.Start(MAX_WAIT_FOR_CHILD_SECONDS);
    while (!token.IsCancellationRequested() && !patience.IsOver() &&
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
