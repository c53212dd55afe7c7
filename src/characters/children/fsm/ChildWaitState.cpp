/*
 * Keeps an idle child standing still while it listens for three outside events and a timer runs
 * toward its emotion bubble. OnStart subscribes the handlers and launches the timer as a detached
 * coroutine; OnStop undoes both, so the two must be called in pairs. A handler only asks the
 * context for the next state, and that switch stops this one. The coroutine and OnStop share the
 * cancellation source, which keeps a late timer from showing a bubble over another state.
 */
#include "characters/children/fsm/ChildWaitState.h"

#include <algorithm>
#include <cmath>

#include "characters/children/ChildrenStats.h"
#include "characters/children/fsm/ChildFollowLeaderState.h"
#include "characters/children/fsm/ChildMoveToPositionState.h"
#include "characters/children/fsm/ChildOnHandState.h"
#include "characters/movement/IMovable.h"
#include "engine/Time.h"
#include "settings/ICharacterEmotion.h"

namespace Gameplay::Characters::FSM::Children {

using Gameplay::Characters::Children::ChildStatus;
using LevelEnvironment::Room::VisitRoomType;
using UI::EmotionType;

namespace {
// Longest bubble delay a task can wait for (about 24 days); a larger wait time shows no bubble in play.
}  // namespace

ChildWaitState::ChildWaitState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine,
                               ICharacterEmotion& emotion, Characters::Children::ChildrenStats& childrenStats)
    : BaseChildState(context, agent),
      _engine(engine),
      _emotion(emotion),
      _childrenStats(childrenStats),
      _emotionColection{{VisitRoomType::BATHROOM, EmotionType::BATH},
                        {VisitRoomType::PLAYGROUND, EmotionType::PLAY},
                        {VisitRoomType::DINING_ROOM, EmotionType::EAT},
                        {VisitRoomType::BEDROOM, EmotionType::SLEEP},
                        {VisitRoomType::EXIT, EmotionType::HOME}} {}

void ChildWaitState::OnStart() {
    _agent.SetStatus(ChildStatus::WAIT);
    _engine.Stop();
    _agent.FollowLeaderEvent().Subscribe(this, &ChildWaitState::OnFollowLeaderHandler);
    _agent.SetDestinationEvent().Subscribe(this, &ChildWaitState::OnSetDestinationHandler);
    _agent.TakeInHandEvent().Subscribe(this, &ChildWaitState::OnTakeInHandHandler);

    // A cancelled source stays cancelled, so a new one is made on entry. A negative wait time is
    // raised to zero below and shows the bubble at once.
    _cts.emplace();
    // Whole seconds only: the fraction is dropped (2.7 s waits 2 s).
    ActiveAngryEmotionWithDelayAsync(std::max(std::trunc(double(_emotion.ActiveEmotionTime())), 0.0),
                                     _cts->Token())
        .Forget();
}

engine::Task<> ChildWaitState::ActiveAngryEmotionWithDelayAsync(double seconds,
                                                                engine::CancellationToken token) {
    // No wait at all shows the bubble inside OnStart rather than a frame later.
    if (engine::Time::TicksFor(seconds) > 0) co_await engine::DelaySeconds(seconds);
    // The delay above takes no token and is not cut short. A wait that ends after OnStop leaves
    // here, before it touches the bubble.
    if (token.IsCancellationRequested()) co_return;
    _emotion.ActiveEmotion(GetChildrenEmotionState());
}

// A room type without an entry in the table falls back to HAPPY.
EmotionType ChildWaitState::GetChildrenEmotionState() const {
    auto it = _emotionColection.find(_childrenStats.CurrentVisitRoom());
    return it != _emotionColection.end() ? it->second : EmotionType::HAPPY;
}

void ChildWaitState::OnStop() {
    _agent.FollowLeaderEvent().Unsubscribe(this, &ChildWaitState::OnFollowLeaderHandler);
    _agent.SetDestinationEvent().Unsubscribe(this, &ChildWaitState::OnSetDestinationHandler);
    _agent.TakeInHandEvent().Unsubscribe(this, &ChildWaitState::OnTakeInHandHandler);
    // Runs whether or not the wait has ended, so the bubble may not have been shown yet.
    _emotion.HideEmotion();
    // The source is empty before the first OnStart and after a stop, so a repeated OnStop skips
    // this part.
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
}

void ChildWaitState::OnFollowLeaderHandler() {
    _context.SwitchState<ChildFollowLeaderState>();
}

void ChildWaitState::OnSetDestinationHandler() {
    _context.SwitchState<ChildMoveToPositionState>();
}

void ChildWaitState::OnTakeInHandHandler() {
    _context.SwitchState<ChildOnHandState>();
}

}  // namespace Gameplay::Characters::FSM::Children
