/*
 * Each request from outside stores its data first and raises an event second, because the states
 * read that data back through the agent interface when they react. Init has to run before such
 * requests: it builds the states through Prepare and starts the wait state, which subscribes to
 * the trip events. The return for a child and the queue request are put off by one update and
 * share one cancellation source. Clear ends a trip by cancelling that source and stopping the
 * state; pool return and destruction both go through it.
 */
#include "characters/parents/ParentController.h"
#include "audio/SoundEvents.h"

#include "characters/animation/ParentAnimationController.h"
#include "characters/movement/NavMeshMoveEngine.h"
#include "characters/parents/ParentBackToHomeState.h"
#include "characters/parents/ParentMoveToPositionState.h"
#include "characters/parents/ParentReturnForChildState.h"
#include "characters/parents/ParentTakingChildState.h"
#include "characters/parents/ParentWaitState.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frame/StateMachine.h"
#include "lobby/ChildrenReturnArea.h"
#include "settings/IChild.h"
#include "ui/CharacterEmotionView.h"

namespace Gameplay::Characters::Children {

using namespace FSM::Parent;

void ParentController::Reflect(engine::ComponentType<ParentController>& t) {
    t.Field("_emotionView", &ParentController::_emotionView);
}

void ParentController::Prepare(
    const Services::Data::GameSettings::CharacterSettings::Parent& parentSettings) {
    // Reserve may have prepared this parent already, and each Init calls here again; without the
    // guard a second set of states would be appended on each trip.
    if (_prepared) return;
    _activeEmotionTime = parentSettings.EmotionWaitTime();
    _engine = GetComponent<Movement::NavMeshMoveEngine>();
    if (!_engine) {
        engine::log::Error("Parent '{}' has no NavMeshMoveEngine: it cannot walk and stays where it is.",
                           GetGameObject().Path());
        // _prepared stays false, so Init returns before starting a state, and the next Init tries
        // again.
        return;
    }
    _engine->Init(parentSettings.Moving().Speed(), parentSettings.Moving().RotationSpeed());
    _animationController = GetComponent<::Characters::Animations::ParentAnimationController>();
    if (_animationController) _animationController->Init(*_engine);
    // The wait state must stay first, because Init starts whatever is at the front of the list.
    _allStates.push_back(std::make_unique<ParentWaitState>(*this, *this, *_engine, *this));
    _allStates.push_back(std::make_unique<ParentTakingChildState>(*this, *this, *_engine));
    _allStates.push_back(std::make_unique<ParentReturnForChildState>(*this, *this, *_engine));
    _allStates.push_back(std::make_unique<ParentBackToHomeState>(*this, *this, *_engine));
    _allStates.push_back(std::make_unique<ParentMoveToPositionState>(*this, *this, *_engine));
    _prepared = true;
}

void ParentController::Init(const Services::Data::GameSettings::CharacterSettings::Parent& parentSettings,
                            Services::Pooling::IFactoryStorage<ParentController>& storage) {
    _storage = &storage;
    _homePosition = GetTransform().Position();
    Prepare(parentSettings);
    if (!_prepared) return;
    // The state before was stopped by ReturnToStorage (or this is the first trip).
    _currentState = _allStates.front().get();
    _currentState->OnStart();
    _isInit = true;
}

void ParentController::SwitchState(const std::type_info& stateType) {
    Gameplay::SwitchToStateOfType(_allStates, _currentState, stateType);
}

void ParentController::TakingChildToKindergarten(
    IChild& child, LevelEnvironment::Room::Lobby::ChildrenReceptionArea& receptionArea) {
    TakingChildToKindergarten(&child, receptionArea);
}

void ParentController::TakingChildToKindergarten(
    IChild* child, LevelEnvironment::Room::Lobby::ChildrenReceptionArea& receptionArea) {
    _currentChild = child;
    _receptionArea = &receptionArea;
    // The null child has already replaced the one from an earlier trip, so no stale pointer is
    // left behind.
    if (!child) {
        ReturnToStorage();
        return;
    }
    _takingChildEvent.Raise();
}

void ParentController::ReturnForChildWithDelay(
    LevelEnvironment::Room::Lobby::ChildrenReturnArea& returnedArea, float delay) {
    _returnedArea = &returnedArea;
    // Two waits follow each other: one update before the event, then this delay inside the return
    // state. With 5 the parent stands for 5 seconds after the event arrives.
    _returnForChildDelay = delay;
    StartDeferred([this] { _returnForChildEvent.Raise(); });
}

// The return state calls this just before it switches to waiting. One update later the wait state
// is subscribed, so a MoveToPosition sent in answer to the queue request finds a listener.
void ParentController::AddToReturnAreaQueue() {
    StartDeferred([this] {
        if (_returnedArea) _returnedArea->AddToParentQueue(*this);
    });
}

void ParentController::TakeChild(IChild& child) {
    // Set before the raise: the wait state's handler ignores the event while CurrentChild is null.
    _currentChild = &child;
    _backToHomeChildEvent.Raise();
}

void ParentController::MoveToPosition(glm::vec3 pos) {
    _myDestinationPoint = pos;
    _moveToPositionEvent.Raise();
}

void ParentController::PayForChild() {
    _payForChildEvent.Raise(*this);
    Services::Audio::RaiseSound(Services::Events::SoundCue::ParentPay, GetTransform().Position());
    if (_animationController) _animationController->ThrowMoney();
}

void ParentController::ReturnToStorage() {
    // Stopping the state drops its event subscriptions; otherwise the next Init would start the
    // wait state on top of them.
    Clear();
    if (_storage) _storage->ReturnToStorage(this);
}

void ParentController::Clear() {
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
    if (_currentState) {
        // The pointer is emptied before OnStop, so a Clear reached from inside it, or a later one
        // from OnDestroy, does not stop the state twice.
        BaseParentState* state = _currentState;
        _currentState = nullptr;
        state->OnStop();
    }
}

void ParentController::ActiveEmotion(UI::EmotionType type) {
    if (!_emotionView) return;
    _emotionView->GetGameObject().SetActive(true);
    _emotionView->SetEmotion(type);
}

void ParentController::HideEmotion() {
    if (_emotionView) _emotionView->GetGameObject().SetActive(false);
}

glm::vec3 ParentController::GetFollowPosition(IChild& child) {
    const engine::Transform& me = GetTransform();
    // With the parent at (3, 0, 5) and its right along +x, its own child gets (4, 0, 5). After
    // ResetChild that child gets (3, 0, 5) like any other.
    if (_currentChild && _currentChild == &child) return me.Position() + me.Right();
    return me.Position();
}

void ParentController::StartDeferred(std::function<void()> callback) {
    // Replaces the earlier source without cancelling it: an earlier deferred action still runs.
    _cts.emplace();
    StartActionWithDelayAsync(engine::WeakRef<ParentController>(this), _cts->Token(), std::move(callback))
        .Forget();
}

// Being static, the coroutine works from its own copies of the reference, token and callback. The
// callbacks capture a raw this, so the alive test has to stay ahead of the call.
engine::Task<> ParentController::StartActionWithDelayAsync(engine::WeakRef<ParentController> self,
                                                           engine::CancellationToken token,
                                                           std::function<void()> callback) {
    co_await engine::Yield();
    // An earlier action is not cancelled by Clear; the parent's object may be gone by then.
    if (!token.IsCancellationRequested() && self.IsAlive()) callback();
}

void ParentController::OnDestroy() {
    Clear();
    if (_animationController) _animationController->Clear();
}

}  // namespace Gameplay::Characters::Children
