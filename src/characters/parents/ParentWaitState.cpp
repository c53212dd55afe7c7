#include "characters/parents/ParentWaitState.h"

#include <algorithm>
#include <cmath>

#include "characters/movement/IMovable.h"
#include "characters/parents/ParentBackToHomeState.h"
#include "characters/parents/ParentMoveToPositionState.h"
#include "characters/parents/ParentReturnForChildState.h"
#include "characters/parents/ParentTakingChildState.h"
#include "engine/Time.h"
#include "settings/ICharacterEmotion.h"

namespace Gameplay::Characters::FSM::Parent {

void ParentWaitState::OnStart() {
    _engine.Stop();
    _agent.TakingChildEvent().Subscribe(this, &ParentWaitState::OnTakingChildHandler);
    _agent.ReturnForChildEvent().Subscribe(this, &ParentWaitState::OnReturnForChildHandler);
    _agent.MoveToPositionEvent().Subscribe(this, &ParentWaitState::OnMoveToPositionHandler);
    // A parent sent to a point it already reaches is back here before the return area's TakeChild comes:
    // it collects the child from here as it would from the move state, or the area would serve nobody.
    _agent.BackToHomeChildEvent().Subscribe(this, &ParentWaitState::OnBackToHomeChildHandler);
    const engine::CancellationToken token = StartToken(_cts);
    // Whole seconds only: 2.7 s waits 2 s.
    ActiveAngryEmotionWithDelayAsync(std::max(std::trunc(double(_emotion.ActiveEmotionTime())), 0.0), token)
        .Forget();
}

void ParentWaitState::OnStop() {
    _agent.TakingChildEvent().Unsubscribe(this, &ParentWaitState::OnTakingChildHandler);
    _agent.ReturnForChildEvent().Unsubscribe(this, &ParentWaitState::OnReturnForChildHandler);
    _agent.MoveToPositionEvent().Unsubscribe(this, &ParentWaitState::OnMoveToPositionHandler);
    _agent.BackToHomeChildEvent().Unsubscribe(this, &ParentWaitState::OnBackToHomeChildHandler);
    _emotion.HideEmotion();
    StopToken(_cts);
}

void ParentWaitState::OnTakingChildHandler() {
    _context.SwitchState<ParentTakingChildState>();
}

void ParentWaitState::OnReturnForChildHandler() {
    _context.SwitchState<ParentReturnForChildState>();
}

void ParentWaitState::OnMoveToPositionHandler() {
    _context.SwitchState<ParentMoveToPositionState>();
}

void ParentWaitState::OnBackToHomeChildHandler() {
    if (_agent.CurrentChild()) _context.SwitchState<ParentBackToHomeState>();
}

engine::Task<> ParentWaitState::ActiveAngryEmotionWithDelayAsync(double seconds,
                                                                 engine::CancellationToken token) {
    // A delay of 0 still resumes on the next frame; below one second the bubble should show at once.
    if (engine::Time::TicksFor(seconds) > 0) co_await engine::DelaySeconds(seconds);
    if (token.IsCancellationRequested()) co_return;
    _emotion.ActiveEmotion(UI::EmotionType::ANGRY);
}

}  // namespace Gameplay::Characters::FSM::Parent
