/*
 * Wires a child once, restarts it for each trip and relays outside calls to the running state.
 * Prepare builds the parts, then the statistics, then the states that hold references to them;
 * Init resets the statistics and starts the first state. Calls such as VisitRoom store their data
 * before raising the event, so that a handler, or the state it switches to, reads the new value.
 * Init, ReturnToStorage and OnDestroy can each stop the running state.
 */
#include "characters/children/ChildController.h"
#include "audio/SoundEvents.h"

#include "characters/animation/ChildAnimationController.h"
#include "characters/children/ChildrenStats.h"
#include "characters/children/fsm/ChildCompletedVisitState.h"
#include "characters/children/fsm/ChildFollowLeaderState.h"
#include "characters/children/fsm/ChildJoinToQueueState.h"
#include "characters/children/fsm/ChildMoveToPositionState.h"
#include "characters/children/fsm/ChildOnHandState.h"
#include "characters/children/fsm/ChildVisitRoomState.h"
#include "characters/children/fsm/ChildWaitState.h"
#include "characters/movement/NavMeshMoveEngine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frame/StateMachine.h"
#include "settings/IChildrenInteractableSlot.h"
#include "settings/ILeader.h"
#include "ui/CharacterEmotionView.h"

namespace Gameplay::Characters::Children {

using namespace FSM::Children;

void ChildController::Reflect(engine::ComponentType<ChildController>& t) {
    t.Field("_emotionView", &ChildController::_emotionView);
}

ChildController::ChildController() = default;
ChildController::~ChildController() = default;

template <class I>
void ChildController::Linked<I>::Set(I& value) {
    target = &value;
    // A cross-cast from the interface to the engine's base class. When it fails, tracked stays
    // false and Get returns the bare pointer, so such a target must outlive its use here.
    const auto* object = dynamic_cast<const engine::Object*>(&value);
    tracked = object != nullptr;
    handle = object ? object->GetHandle() : engine::Handle{};
}

// ------------------------------------------------------------------ initialisation

void ChildController::Prepare(
    const Services::Data::GameSettings::CharacterSettings::Children& childrenSettings,
    const std::vector<Services::Data::GameSettings::ChildValueTask>& childrenTasks) {
    // Makes the call from Init harmless for a child prepared ahead; otherwise the states would be
    // added a second time.
    if (_prepared) return;
    _myTransform = &GetTransform();
    _activeEmotionTime = childrenSettings.EmotionWaitTime();

    _engine = GetComponent<Movement::NavMeshMoveEngine>();
    if (!_engine) {
        engine::log::Error("ChildController on '{}': no NavMeshMoveEngine on the object, the child stays put",
                           GetGameObject().Path());
        // Leaves _prepared false, so Init gives up before starting any state, and a later Init
        // tries the wiring again.
        return;
    }
    _engine->Init(childrenSettings.Moving().Speed(), childrenSettings.Moving().RotationSpeed());

    // May be null, and the visit state below is handed that same null.
    _animationController = GetComponent<::Characters::Animations::ChildAnimationController>();
    if (_animationController)
        _animationController->Init(*_engine);
    else
        engine::log::Warning("ChildController on '{}': no ChildAnimationController", GetGameObject().Path());

    if (!_emotionView)
        engine::log::Warning("ChildController on '{}': no _emotionView, the child shows no bubble",
                             GetGameObject().Path());

    // Must exist before the states, because the wait and visit states are given a reference to it.
    // It is reset for later trips and not replaced, which keeps those references valid.
    _stats = std::make_unique<ChildrenStats>(childrenTasks);
    _tookChildEvent.Reserve(1);  // the gathering point it waits at, subscribed at each arrival

    // Has to stay first in the list: Init starts whatever state is at the front.
    _allStates.push_back(std::make_unique<ChildWaitState>(*this, *this, *_engine, *this, *_stats));
    // The child is passed in three roles: the context that switches states, the agent that holds
    // the data, and the IChild named to the leader.
    _allStates.push_back(std::make_unique<ChildFollowLeaderState>(*this, *this, *_engine, *this));
    _allStates.push_back(std::make_unique<ChildMoveToPositionState>(*this, *this, *_engine));
    _allStates.push_back(std::make_unique<ChildJoinToQueueState>(*this, *this, *_engine));
    _allStates.push_back(
        std::make_unique<ChildVisitRoomState>(*this, *this, *_engine, *this, *_stats, _animationController));
    _allStates.push_back(std::make_unique<ChildCompletedVisitState>(*this, *this));
    _allStates.push_back(std::make_unique<ChildOnHandState>(*this, *this, *_engine));
    _prepared = true;
}

void ChildController::Init(const Services::Data::GameSettings::CharacterSettings::Children& childrenSettings,
                           Services::Pooling::IFactoryStorage<ChildController>& storage,
                           const std::vector<Services::Data::GameSettings::ChildValueTask>& childrenTasks) {
    // Stored before the wiring, so a child whose Prepare fails can still be handed back through
    // ReturnToStorage.
    _storage = &storage;
    HideEmotion();

    Prepare(childrenSettings, childrenTasks);
    if (!_prepared) return;

    // A child handed out twice without coming back still has a running state: stop it, or its handlers
    // would stay subscribed beside the new ones.
    if (_currentState) {
        BaseChildState* previous = _currentState;
        // Cleared before OnStop, so that nothing called from there finds the stopping state as the
        // current one. ReturnToStorage and OnDestroy keep the same order.
        _currentState = nullptr;
        previous->OnStop();
    }
    // The task list is reset before the wait state starts, so a bubble that shows at once already names
    // the first room of the new trip.
    _stats->Reset();
    _currentState = _allStates.front().get();
    _isInit = true;
    _isChildCompletedLoop = false;
    // Comes last, when the pointer, the task list and both flags already describe the new trip.
    _currentState->OnStart();
}

// ------------------------------------------------------------------ the state machine

void ChildController::SwitchStateByType(const std::type_info& stateType) {
    Gameplay::SwitchToStateOfType(_allStates, _currentState, stateType);
}

// ------------------------------------------------------------------ what others call

ChildController::VisitRoomType ChildController::CurrentNeedVisitRoom() const {
    return _stats ? _stats->CurrentVisitRoom() : VisitRoomType::EXIT;
}

engine::Transform& ChildController::MyTransform() const {
    return GetTransform();
}

// Without statistics this is true, in line with the EXIT returned above, so an unprepared child
// reads as finished. With three tasks it turns true at index 2, when the last one becomes current.
bool ChildController::IsAllVisitCompleted() const {
    return !_stats || _stats->IsTaskCompleted();
}

void ChildController::SetDestination(glm::vec3 point) {
    _destinationPoint = point;
    _setDestinationEvent.Raise();
}

void ChildController::FollowLeader(ILeader& leader) {
    _currentLeader.Set(leader);
    // Raised ahead of the follow event, so listeners such as the gathering point hear that the
    // child is taken before its state reacts. TakingInHands tells the state first.
    _tookChildEvent.Raise(*this);
    _followLeaderEvent.Raise();
}

void ChildController::JoinToQueue(glm::vec3 pos, glm::vec3 lookDirection) {
    // Shares its field with SetDestination, so the later of the two calls decides the point.
    _destinationPoint = pos;
    _queueLookDirection = lookDirection;
    _joinToQueueInRoomEvent.Raise();
}

void ChildController::VisitRoom(IChildrenInteractableSlot& slot) {
    _currentSlot.Set(slot);
    _visitRoomEvent.Raise();
}

void ChildController::TaskPerform(VisitRoomType roomType, IChildrenInteractableSlot& slot,
                                  float performValue) {
    // Leaves _stats alone: the amount is lost when the running state has not subscribed.
    _taskPerformEvent.Raise(roomType, slot, performValue);
}

void ChildController::TaskCompleted(VisitRoomType type) {
    Services::Audio::RaiseSound(Services::Events::SoundCue::TaskDone, GetTransform().Position());
    _taskCompletedEvent.Raise(type);
}

void ChildController::TakingInHands() {
    _takeInHandEvent.Raise();
    _tookChildEvent.Raise(*this);
}

// Sets a mark only. The running state goes on, and the mark lasts until the next Init clears it.
void ChildController::ChildOnExit() {
    _isChildCompletedLoop = true;
}

void ChildController::ReturnToStorage() {
    // The state stops before the hand-back, so its handlers do not stay subscribed while the child
    // sits in the pool.
    if (_currentState) {
        BaseChildState* current = _currentState;
        _currentState = nullptr;
        current->OnStop();
    }
    if (_storage) _storage->ReturnToStorage(this);
}

ILeader* ChildController::CurrentLeader() const {
    // Can turn to none between two calls once the leader's object is gone, so callers test each
    // result.
    return _currentLeader.Get();
}

LevelEnvironment::Room::IChildrenInteractableSlot* ChildController::CurrentSlot() const {
    return _currentSlot.Get();
}

// ------------------------------------------------------------------ the bubble

void ChildController::ActiveEmotion(UI::EmotionType type) {
    if (!_emotionView) return;
    _emotionView->GetGameObject().SetActive(true);
    _emotionView->SetEmotion(type);
}

void ChildController::HideEmotion() {
    if (!_emotionView) return;
    engine::GameObject& view = _emotionView->GetGameObject();
    // A view already marked for destruction is left alone, which matters when the bubble is hidden
    // during teardown.
    if (!view.IsDestroyPending()) view.SetActive(false);
}

// ------------------------------------------------------------------ teardown

void ChildController::OnDestroy() {
    if (_animationController) _animationController->Clear();
    // A child already returned to its storage has no running state and skips this.
    if (_currentState) {
        BaseChildState* current = _currentState;
        _currentState = nullptr;
        current->OnStop();
    }
}

}  // namespace Gameplay::Characters::Children
