/*
 * Runs the part of a slot's work that the room variants share. AssignChild binds a child,
 * StartProcessOf seats it, PerformOverTime feeds its task, and the completion event starts a
 * delayed release that hands it to the gathering point. _currentChild stays set through the delay,
 * while _isProcessRun is true only between seating and completion.
 */
#include "rooms/AbstractRoomInteractionSlot.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "lobby/GatheringPoint.h"
#include "settings/IChild.h"

namespace LevelEnvironment::Room {

void AbstractRoomInteractionSlot::Reflect(engine::ComponentType<AbstractRoomInteractionSlot>& t) {
    t.Field("_performSpeed", &AbstractRoomInteractionSlot::_performSpeed)
        .Field("_completedDelay", &AbstractRoomInteractionSlot::_completedDelay)
        .Min(0.0f)
        .Max(engine::Time::MAX_DELAY_SECONDS)
        .Field("_origin", &AbstractRoomInteractionSlot::_origin);
}

// The room type and gathering point are not stored here. Completion and release read both fields,
// so a variant has to set them itself.
void AbstractRoomInteractionSlot::Init(VisitRoomType, GatheringPoint*, int price) {
    _level = 0;
    _price = price;
    // IsActive goes false with the variant's own state: every variant's Init clears it.
}

engine::Transform& AbstractRoomInteractionSlot::Origin() const {
    return _origin ? *_origin : GetTransform();
}

glm::vec3 AbstractRoomInteractionSlot::InteractionPosition() const {
    return Origin().Position();
}

// The slot's state is set before VisitRoom, so whatever the child does in that call already finds
// it assigned and the ticks at zero.
void AbstractRoomInteractionSlot::AssignChild(IChild& child, IChildrenInteractableSlot& asSlot) {
    _isEmpty = false;
    _currentChild = &child;
    _performedTicks = 0;
    _currentChildObject = &child.MyTransform().GetGameObject();
    child.VisitRoom(asSlot);
    child.TaskCompletedEvent().Subscribe(this, &AbstractRoomInteractionSlot::OnCompletedTaskHandler);
}

void AbstractRoomInteractionSlot::StartProcessOf(IChild& child) {
    if (!_currentChild) return;
    engine::Transform& body = _currentChild->MyTransform();
    engine::Transform& origin = Origin();
    // The slot may be gone, or serve another child, when the tweens end. The callback therefore
    // holds the slot weakly and only compares the child's pointer, never following it.
    engine::WeakRef<AbstractRoomInteractionSlot> self(this);
    IChild* arrived = &child;
    engine::tween::NewSequence()
        .Append(engine::tween::Move(body, origin.Position(), 0.1f))
        .Append(engine::tween::Rotate(body, origin.Rotation(), 0.1f))
        .OnComplete([self, arrived] {
            if (AbstractRoomInteractionSlot* slot = self.Get())
                slot->_isProcessRun = slot->_currentChild == arrived;
        });
}

void AbstractRoomInteractionSlot::PerformOverTime(IChildrenInteractableSlot& asSlot) {
    if (!_currentChild || !_isProcessRun) return;
    engine::tween::Rotate(_currentChild->MyTransform(), Origin().Rotation(), 0.1f);
    // At speed 0.5, the frame that takes the ticks from 60 to 61 adds about 0.50833 - 0.5 =
    // 0.00833 units.
    const double before = double(_performSpeed) * engine::Time::SecondsOf(_performedTicks);
    _performedTicks += engine::Time::FrameTicks();
    const double after = double(_performSpeed) * engine::Time::SecondsOf(_performedTicks);
    // If the task completes inside this call, the handler ends performing, but RunExecute still
    // runs for this frame.
    _currentChild->TaskPerform(_roomType, asSlot, static_cast<float>(after) - static_cast<float>(before));
    RunExecute();
}

void AbstractRoomInteractionSlot::OnCompletedTaskHandler(VisitRoomType type) {
    // A task of another room type leaves the subscription and the performing state untouched.
    if (type != _roomType) return;
    UnsubscribeFromChild();
    _isProcessRun = false;
    _cts.emplace();  // a pending release keeps its own (uncancelled) source
    ReturnChildToGatheringPointAsync(engine::WeakRef<AbstractRoomInteractionSlot>(this), _completedDelay,
                                     _cts->Token())
        .Forget();
}

// Static, with its arguments taken by value, so nothing in the waiting task depends on the slot
// still existing.
engine::Task<> AbstractRoomInteractionSlot::ReturnChildToGatheringPointAsync(
    engine::WeakRef<AbstractRoomInteractionSlot> self, double seconds, engine::CancellationToken token) {
    co_await engine::DelaySeconds(seconds);
    AbstractRoomInteractionSlot* slot = self.Get();
    if (!slot || token.IsCancellationRequested()) co_return;
    // Without a gathering point or a living child the hand-over is skipped, but the slot is freed
    // all the same.
    if (slot->_gatheringPoint && slot->_currentChild && slot->_currentChildObject.IsAlive())
        slot->_gatheringPoint->AddCharacter(*slot->_currentChild);
    slot->_currentChild = nullptr;
    slot->_currentChildObject.Reset();
    slot->_isEmpty = true;
    slot->StopExecute();
}

void AbstractRoomInteractionSlot::UnsubscribeFromChild() {
    if (_currentChild && _currentChildObject.IsAlive())
        _currentChild->TaskCompletedEvent().Unsubscribe(this,
                                                        &AbstractRoomInteractionSlot::OnCompletedTaskHandler);
}

void AbstractRoomInteractionSlot::CancelRelease() {
    if (!_cts) return;
    // The waiting task sees the cancelled token after its delay and returns without touching the
    // slot. The reset makes a second call harmless.
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
}

void AbstractRoomInteractionSlot::OnDestroy() {
    UnsubscribeFromChild();
    CancelRelease();
}

}  // namespace LevelEnvironment::Room
