// A parent: brings one child to the reception, walks home, comes back to queue at the return area,
// takes a finished child (not necessarily its own), pays for it and walks home with it.
//
// An event-driven state machine: what the spawner and the return area call only stores data and
// raises one of the parent's events; the current state (the five Parent*State classes) decides. The
// states are made once, at the object's first Init, and reused on every trip through the pool.
//
// Pointers: CurrentChild is a pooled child, alive while it is in play; the areas belong to the scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "characters/parents/BaseParentState.h"
#include "characters/parents/IParentAgent.h"
#include "characters/parents/IParentContextSwitcher.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "items/IFactoryStorage.h"
#include "settings/CharacterSettings.h"
#include "settings/ICharacterEmotion.h"
#include "settings/ILeader.h"
#include "settings/IParent.h"

namespace Gameplay::Characters::Movement {
class NavMeshMoveEngine;
}
namespace Gameplay::Characters::UI {
class CharacterEmotionView;
}
namespace Characters::Animations {
class ParentAnimationController;
}

namespace Gameplay::Characters::Children {

class ParentController final : public engine::Component,
                               public IParent,
                               public FSM::Parent::IParentAgent,
                               public FSM::Parent::IParentContextSwitcher,
                               public ICharacterEmotion,
                               public ILeader {
  public:
    static void Reflect(engine::ComponentType<ParentController>& t);

    // By the factory, each time it hands the parent out: home is where the object stands now; the
    // parent starts waiting.
    void Init(const Services::Data::GameSettings::CharacterSettings::Parent& parentSettings,
              Services::Pooling::IFactoryStorage<ParentController>& storage);
    // The first Init's wiring alone (movement engine, animation, states), once: the factory prepares the
    // parents it builds ahead of play, so their first trip builds nothing. Nothing starts.
    void Prepare(const Services::Data::GameSettings::CharacterSettings::Parent& parentSettings);

    // ---- IParent
    engine::Event<IParent&>& TookChildCompletedEvent() override { return _tookChildCompletedEvent; }
    engine::Event<IParent&>& PayForChildEvent() override { return _payForChildEvent; }
    // Without a child the parent goes straight back to its pool.
    void TakingChildToKindergarten(
        IChild& child, LevelEnvironment::Room::Lobby::ChildrenReceptionArea& receptionArea) override;
    void TakingChildToKindergarten(IChild* child,
                                   LevelEnvironment::Room::Lobby::ChildrenReceptionArea& receptionArea);
    // ReturnForChildEvent follows one update later.
    void ReturnForChildWithDelay(LevelEnvironment::Room::Lobby::ChildrenReturnArea& returnedArea,
                                 float delay) override;
    void TakeChild(IChild& child) override;
    void MoveToPosition(glm::vec3 pos) override;

    // ---- IParentAgent
    IChild* CurrentChild() const override { return _currentChild; }
    ILeader& CurrentLeader() override { return *this; }
    engine::Transform& MyTransform() const override { return GetTransform(); }
    glm::vec3 HomePosition() const override { return _homePosition; }
    glm::vec3 MyDestinationPoint() const override { return _myDestinationPoint; }
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* ReceptionArea() const override {
        return _receptionArea;
    }
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* ReturnedArea() const override { return _returnedArea; }
    float ReturnForChildDelay() const override { return _returnForChildDelay; }
    engine::Event<>& TakingChildEvent() override { return _takingChildEvent; }
    engine::Event<>& ReturnForChildEvent() override { return _returnForChildEvent; }
    engine::Event<>& BackToHomeChildEvent() override { return _backToHomeChildEvent; }
    engine::Event<>& MoveToPositionEvent() override { return _moveToPositionEvent; }
    void ResetChild() override { _currentChild = nullptr; }
    // Clears the parent and hands it to its factory (the pool deactivates it).
    void ReturnToStorage() override;
    void TookChildCompleted() override { _tookChildCompletedEvent.Raise(*this); }
    // The queue request follows one update later.
    void AddToReturnAreaQueue() override;
    // Raises PayForChildEvent, then starts the throw animation.
    void PayForChild() override;

    // ---- ICharacterEmotion
    float ActiveEmotionTime() const override { return _activeEmotionTime; }
    void ActiveEmotion(UI::EmotionType type) override;
    void HideEmotion() override;

    // ---- ILeader
    engine::Transform& LeaderTransform() const override { return GetTransform(); }
    // One unit to the parent's right for its own child; the parent's position for any other.
    glm::vec3 GetFollowPosition(IChild& child) override;

    // Cancels the latest deferred action and stops the current state.
    void Clear();

    // ---- for tests and tools
    const FSM::Parent::BaseParentState* CurrentState() const { return _currentState; }
    template <class T>
    bool IsIn() const {
        return _currentState && typeid(*_currentState) == typeid(T);
    }

  protected:
    void SwitchState(const std::type_info& stateType) override;
    void OnDestroy() override;

  private:
    // Runs `callback` one update later unless the parent is cleared first.
    void StartDeferred(std::function<void()> callback);
    static engine::Task<> StartActionWithDelayAsync(engine::WeakRef<ParentController> self,
                                                    engine::CancellationToken token,
                                                    std::function<void()> callback);

    float _activeEmotionTime = 0.0f;  // seconds; from the settings at the first Init
    IChild* _currentChild = nullptr;  // may be none
    glm::vec3 _homePosition{0.0f};
    glm::vec3 _myDestinationPoint{0.0f};
    LevelEnvironment::Room::Lobby::ChildrenReceptionArea* _receptionArea = nullptr;
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* _returnedArea = nullptr;
    float _returnForChildDelay = 0.0f;                 // seconds
    UI::CharacterEmotionView* _emotionView = nullptr;  // designer-set; may be none
    Movement::NavMeshMoveEngine* _engine = nullptr;
    ::Characters::Animations::ParentAnimationController* _animationController = nullptr;  // may be none
    Services::Pooling::IFactoryStorage<ParentController>* _storage = nullptr;
    std::vector<std::unique_ptr<FSM::Parent::BaseParentState>> _allStates;
    FSM::Parent::BaseParentState* _currentState = nullptr;
    std::optional<engine::CancellationTokenSource> _cts;  // of the latest deferred action
    bool _isInit = false;
    bool _prepared = false;  // Prepare wired the parts and made the states

    engine::Event<> _takingChildEvent;
    engine::Event<> _returnForChildEvent;
    engine::Event<> _backToHomeChildEvent;
    engine::Event<> _moveToPositionEvent;
    engine::Event<IParent&> _tookChildCompletedEvent;
    engine::Event<IParent&> _payForChildEvent;
};

}  // namespace Gameplay::Characters::Children
