/*
 * Brings a child to its queue place by tweens instead of navigation, then makes it available to
 * the room. OnStart launches the first sequence, whose final callback sets IN_QUEUE and subscribes
 * to the room call; that call switches to the visiting state. Later queue moves only add
 * sequences, and OnStop ends them all.
 */
#include "characters/children/fsm/ChildJoinToQueueState.h"

#include "characters/children/fsm/ChildVisitRoomState.h"
#include "characters/movement/IMovable.h"
#include "engine/MathUtil.h"
#include "engine/Transform.h"

namespace Gameplay::Characters::FSM::Children {

using Gameplay::Characters::Children::ChildStatus;

ChildJoinToQueueState::ChildJoinToQueueState(IChildContextSwitcher& context, IChildAgent& agent,
                                             Movement::IMovable& engine)
    : BaseChildState(context, agent), _engine(engine) {}

void ChildJoinToQueueState::OnStart() {
    _isRunning = true;
    _agent.SetStatus(ChildStatus::KEEP_BUSY);
    // Stopping must come before the tweens start, or a walk left over from the previous state
    // would compete with them for the child's position.
    _engine.Stop();  // the agent is off: the tweens alone move the child
    SetQueuePosition(true);
    _agent.JoinToQueueInRoomEvent().Subscribe(this, &ChildJoinToQueueState::UpdateQueuePosition);
}

void ChildJoinToQueueState::SetQueuePosition(bool withCompletedCallback) {
    engine::Transform& transform = _agent.MyTransform();
    engine::TweenSequence sequence = engine::tween::NewSequence();
    // Place and direction are read now, so a later change needs a new sequence. The two steps run
    // one after the other: 0.8 + 0.8 = 1.6 seconds until the callback.
    sequence.Append(engine::tween::Move(transform, _agent.DestinationPoint(), MOVE_DURATION))
        .Append(engine::tween::Rotate(transform, engine::math::LookRotation(_agent.QueueLookDirection()),
                                      MOVE_DURATION));
    if (withCompletedCallback) sequence.AppendCallback([this] { JoinCompleted(); });
    // Finished sequences are dropped here, so the list stays as short as the queue moves in one visit.
    std::erase_if(_sequences, [](const engine::TweenSequence& s) { return !s.IsActive(); });
    _sequences.push_back(sequence);
}

void ChildJoinToQueueState::UpdateQueuePosition() {
    // No callback here: JoinCompleted would otherwise subscribe the VisitRoom handler once more
    // for each queue move.
    SetQueuePosition(false);
}

void ChildJoinToQueueState::JoinCompleted() {
    // Guards against a callback that arrives after OnStop, which would mark a child that has left
    // as IN_QUEUE.
    if (!_isRunning) return;
    _agent.SetStatus(ChildStatus::IN_QUEUE);
    _agent.VisitRoomEvent().Subscribe(this, &ChildJoinToQueueState::VisitRoomHandler);
}

void ChildJoinToQueueState::VisitRoomHandler() {
    _agent.VisitRoomEvent().Unsubscribe(this, &ChildJoinToQueueState::VisitRoomHandler);
    _context.SwitchState<ChildVisitRoomState>();
}

void ChildJoinToQueueState::OnStop() {
    _isRunning = false;
    _agent.JoinToQueueInRoomEvent().Unsubscribe(this, &ChildJoinToQueueState::UpdateQueuePosition);
    // The state can be left before JoinCompleted has run, so there may be no subscription to
    // remove here.
    _agent.VisitRoomEvent().Unsubscribe(this, &ChildJoinToQueueState::VisitRoomHandler);
    for (engine::TweenSequence& sequence : _sequences) sequence.Kill();
    _sequences.clear();
}

}  // namespace Gameplay::Characters::FSM::Children
