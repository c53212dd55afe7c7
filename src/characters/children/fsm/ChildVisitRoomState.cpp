/*
 * Runs a visit over two paths that meet only in the agent's slot: a coroutine that walks the child
 * there, and three subscriptions that answer events. The coroutine ends once the slot has been
 * asked to start; from then on the events alone carry the visit. A performed task goes from the
 * agent's event into the stats, whose completion event comes back here and switches the machine.
 * OnStart and OnStop must stay mirror images, because the same state object can be entered again.
 */
#include "characters/children/fsm/ChildVisitRoomState.h"

#include <glm/geometric.hpp>

#include "characters/animation/ChildAnimationController.h"
#include "characters/children/ChildrenStats.h"
#include "characters/children/fsm/ChildCompletedVisitState.h"
#include "characters/movement/IMovable.h"
#include "engine/Transform.h"
#include "settings/IChildrenInteractableSlot.h"

namespace Gameplay::Characters::FSM::Children {

using Gameplay::Characters::Children::ChildStatus;
using LevelEnvironment::Room::IChildrenInteractableSlot;
using LevelEnvironment::Room::VisitRoomType;

ChildVisitRoomState::ChildVisitRoomState(
    IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine,
    Characters::Children::IChild& currentChild, Characters::Children::ChildrenStats& stats,
    ::Characters::Animations::ChildAnimationController* animationController)
    : BaseChildState(context, agent),
      _engine(engine),
      _currentChild(currentChild),
      _stats(stats),
      _animationController(animationController) {}

void ChildVisitRoomState::OnStart() {
    _isVisitProcessStart = false;
    _agent.SetStatus(ChildStatus::KEEP_BUSY);
    _engine.Stop();
    // Subscribe before the walk starts: the coroutine runs at once up to its first wait, so a
    // child already within reach gets to StartProcess inside OnStart.
    _agent.SetDestinationEvent().Subscribe(this, &ChildVisitRoomState::MoveToPositionHandler);
    _agent.TaskPerformEvent().Subscribe(this, &ChildVisitRoomState::OnTaskPerformHandler);
    _stats.TaskCompletedEvent.Subscribe(this, &ChildVisitRoomState::OnTaskCompletedHandler);
    // Without a slot the state only waits for events.
    if (_agent.CurrentSlot()) {
        _movementCts.emplace();
        MoveToInteractionSlotAsync(_movementCts->Token(), &ChildVisitRoomState::StartInteractWithSlot)
            .Forget();
    }
}

// Walks to the slot and calls `completedCallback` on arrival. The loop tests the token before the
// distance, so a cancelled walk never looks at the slot again. If the slot disappears on the way,
// the loop keeps polling until OnStop cancels it.
engine::Task<> ChildVisitRoomState::MoveToInteractionSlotAsync(
    engine::CancellationToken token, void (ChildVisitRoomState::*completedCallback)()) {
    if (IChildrenInteractableSlot* slot = _agent.CurrentSlot())
        _engine.MoveTo(slot->GetInteractionPosition(_currentChild));
    while (!token.IsCancellationRequested() && !IsReachedSlotPosition()) co_await engine::Yield();
    // The loop also ends on cancellation; going on would stop the engine under the next state and
    // start a slot the child has left.
    if (token.IsCancellationRequested()) co_return;
    _engine.Stop();
    (this->*completedCallback)();
}

bool ChildVisitRoomState::IsReachedSlotPosition() const {
    IChildrenInteractableSlot* slot = _agent.CurrentSlot();
    if (!slot) return false;
    // The position is asked for anew on each poll, so a slot that moves is followed by the test,
    // though not by the walk. An offset of (0.5, 0, 0.5) gives 0.5 and counts as reached; (1, 0,
    // 0.5) gives 1.25 and does not.
    const glm::vec3 offset = slot->GetInteractionPosition(_currentChild) - _agent.MyTransform().Position();
    return glm::dot(offset, offset) <= DIST_TO_INTERACTION_SLOT;
}

void ChildVisitRoomState::StartInteractWithSlot() {
    if (IChildrenInteractableSlot* slot = _agent.CurrentSlot()) slot->StartProcess(_currentChild);
}

// Redirects the engine only; a walk to the slot that is still polling goes on testing the distance
// to the slot.
void ChildVisitRoomState::MoveToPositionHandler() {
    _engine.MoveTo(_agent.DestinationPoint());
}

void ChildVisitRoomState::OnTaskPerformHandler(VisitRoomType roomType, IChildrenInteractableSlot& slot,
                                               float performValue) {
    // A perform that fills the task switches the machine inside this call (OnTaskCompletedHandler).
    _stats.TaskPerform(roomType, performValue);
    // Read after TaskPerform, so it includes this report.
    const float progress = _stats.GetTaskProgress(roomType);
    if (_animationController)
        _animationController->PlayInteractionSlotAnimation(roomType, &slot, progress, _isVisitProcessStart);
    // Updated after the animation call, which needs the value from before this report: progress of
    // 0, 0.3 and 0.6 passes false, false and true.
    _isVisitProcessStart = progress > 0.0f;
}

void ChildVisitRoomState::OnTaskCompletedHandler(VisitRoomType roomType) {
    // The slot hears of the completion while this state is still current; the switch then runs
    // OnStop.
    _agent.TaskCompleted(roomType);
    _context.SwitchState<ChildCompletedVisitState>();
}

void ChildVisitRoomState::OnStop() {
    _agent.SetDestinationEvent().Unsubscribe(this, &ChildVisitRoomState::MoveToPositionHandler);
    _agent.TaskPerformEvent().Unsubscribe(this, &ChildVisitRoomState::OnTaskPerformHandler);
    _stats.TaskCompletedEvent.Unsubscribe(this, &ChildVisitRoomState::OnTaskCompletedHandler);
    if (_movementCts) {
        _movementCts->Cancel();
        _movementCts->Dispose();
        _movementCts.reset();
    }
}

}  // namespace Gameplay::Characters::FSM::Children
