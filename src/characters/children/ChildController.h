// A child's brain: its task list (ChildrenStats), its machine of seven states and its waiting bubble.
//
// Design note
// - The controller decides nothing. Every operation called from outside (lobby, player, rooms, slots,
//   parents) stores its data and raises one of the child's events; the current state has subscribed to
//   the events it reacts to and switches the machine. An event without a subscriber in the current state
//   is dropped while its data stays stored (a destination, a leader, a slot), to be read later.
// - The states and the statistics are made once, by the first Init, and reused for every trip through
//   the factory's pool; later Inits read neither the settings' emotion time nor the task list again.
// - Init starts the wait state; ReturnToStorage stops the current state and hands the child back to its
//   factory (whose pool deactivates it); destroying the object stops the current state too.
// - The leader and the slot are kept with their objects' handles: one whose object is gone reads as
//   none, so a child never calls into a destroyed parent or slot.
#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <typeinfo>
#include <vector>

#include "characters/children/fsm/BaseChildState.h"  // IsInState needs the complete type (clang)
#include "characters/children/fsm/IChildAgent.h"
#include "characters/children/fsm/IChildContextSwitcher.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "items/IFactoryStorage.h"
#include "settings/CharacterSettings.h"
#include "settings/ICharacterEmotion.h"
#include "settings/IChild.h"

namespace Gameplay::Characters::Movement {
class NavMeshMoveEngine;
}
namespace Gameplay::Characters::UI {
class CharacterEmotionView;
}
namespace Characters::Animations {
class ChildAnimationController;
}
namespace Gameplay::Characters::FSM::Children {
class BaseChildState;
}

namespace Gameplay::Characters::Children {

class ChildrenStats;

class ChildController : public engine::Component,
                        public IChild,
                        public FSM::Children::IChildAgent,
                        public FSM::Children::IChildContextSwitcher,
                        public ICharacterEmotion {
  public:
    using VisitRoomType = LevelEnvironment::Room::VisitRoomType;
    using IChildrenInteractableSlot = LevelEnvironment::Room::IChildrenInteractableSlot;

    ChildController();
    ~ChildController() override;

    static void Reflect(engine::ComponentType<ChildController>& t);

    // By the factory each time it hands the child out: the wait state, status WAIT, every task at 0, the
    // first task current. The first call also wires the child's parts (movement engine, animation) and
    // makes the states from `childrenSettings` and `childrenTasks`.
    void Init(const Services::Data::GameSettings::CharacterSettings::Children& childrenSettings,
              Services::Pooling::IFactoryStorage<ChildController>& storage,
              const std::vector<Services::Data::GameSettings::ChildValueTask>& childrenTasks);
    // The first Init's wiring alone (parts, states, statistics), once: the factory prepares the children it
    // builds ahead of play, so their first trip builds nothing. Nothing starts.
    void Prepare(const Services::Data::GameSettings::CharacterSettings::Children& childrenSettings,
                 const std::vector<Services::Data::GameSettings::ChildValueTask>& childrenTasks);

    // ---- IChild
    bool IsChildCompletedLoop() const override { return _isChildCompletedLoop; }
    ChildStatus Status() const override { return _myStatus; }
    VisitRoomType CurrentNeedVisitRoom() const override;
    engine::Transform& MyTransform() const override;
    bool IsAllVisitCompleted() const override;
    engine::Event<IChild&>& TookChildEvent() override { return _tookChildEvent; }
    engine::Event<VisitRoomType>& TaskCompletedEvent() override { return _taskCompletedEvent; }
    void SetDestination(glm::vec3 point) override;
    void FollowLeader(ILeader& leader) override;
    void JoinToQueue(glm::vec3 pos, glm::vec3 lookDirection) override;
    void VisitRoom(IChildrenInteractableSlot& slot) override;
    void TaskPerform(VisitRoomType roomType, IChildrenInteractableSlot& slot, float performValue) override;
    void ReturnToStorage() override;
    void TakingInHands() override;
    void ChildOnExit() override;

    // ---- IChildAgent
    glm::vec3 DestinationPoint() const override { return _destinationPoint; }
    glm::vec3 QueueLookDirection() const override { return _queueLookDirection; }
    ILeader* CurrentLeader() const override;
    IChildrenInteractableSlot* CurrentSlot() const override;
    engine::Event<VisitRoomType, IChildrenInteractableSlot&, float>& TaskPerformEvent() override {
        return _taskPerformEvent;
    }
    engine::Event<>& SetDestinationEvent() override { return _setDestinationEvent; }
    engine::Event<>& FollowLeaderEvent() override { return _followLeaderEvent; }
    engine::Event<>& JoinToQueueInRoomEvent() override { return _joinToQueueInRoomEvent; }
    engine::Event<>& VisitRoomEvent() override { return _visitRoomEvent; }
    engine::Event<>& TakeInHandEvent() override { return _takeInHandEvent; }
    void TaskCompleted(VisitRoomType type) override;
    void SetStatus(ChildStatus status) override { _myStatus = status; }

    // ---- ICharacterEmotion
    float ActiveEmotionTime() const override { return _activeEmotionTime; }
    void ActiveEmotion(UI::EmotionType type) override;
    void HideEmotion() override;

    // ---- for diagnostics, the debug overlay and tests
    using FSM::Children::IChildContextSwitcher::SwitchState;
    // The running state; none before Init and after ReturnToStorage.
    FSM::Children::BaseChildState* CurrentState() const { return _currentState; }
    template <class T>
    bool IsInState() const {
        return _currentState && typeid(*_currentState) == typeid(T);
    }
    // None before the first Init.
    const ChildrenStats* Stats() const { return _stats.get(); }
    bool IsInitialized() const { return _isInit; }

  protected:
    void SwitchStateByType(const std::type_info& stateType) override;
    void OnDestroy() override;

  private:
    // A collaborator kept with the handle of its object (when it is one), so that a destroyed one reads
    // as none.
    template <class I>
    struct Linked {
        I* target = nullptr;
        engine::Handle handle;  // none for a collaborator that is not an engine object
        bool tracked = false;
        void Set(I& value);
        I* Get() const { return tracked && !handle.IsAlive() ? nullptr : target; }
    };

    bool _isChildCompletedLoop = false;
    float _activeEmotionTime = 0.0f;                   // seconds; from the settings at the first Init
    glm::vec3 _destinationPoint{0.0f};                 // world
    glm::vec3 _queueLookDirection{0.0f};               // world direction
    Linked<ILeader> _currentLeader;                    // never cleared
    Linked<IChildrenInteractableSlot> _currentSlot;    // never cleared
    UI::CharacterEmotionView* _emotionView = nullptr;  // designer-set; may be none
    engine::Transform* _myTransform = nullptr;         // set by the first Init
    ChildStatus _myStatus = ChildStatus::WAIT;
    Movement::NavMeshMoveEngine* _engine = nullptr;                                      // on the same object
    ::Characters::Animations::ChildAnimationController* _animationController = nullptr;  // may be none
    Services::Pooling::IFactoryStorage<ChildController>* _storage = nullptr;  // the factory that owns it
    std::vector<std::unique_ptr<FSM::Children::BaseChildState>> _allStates;   // made once
    FSM::Children::BaseChildState* _currentState = nullptr;                   // one of _allStates, or none
    std::unique_ptr<ChildrenStats> _stats;                                    // made once
    bool _isInit = false;
    bool _prepared = false;  // Prepare wired the parts and made the states

    engine::Event<IChild&> _tookChildEvent;
    engine::Event<VisitRoomType> _taskCompletedEvent;
    engine::Event<VisitRoomType, IChildrenInteractableSlot&, float> _taskPerformEvent;
    engine::Event<> _setDestinationEvent;
    engine::Event<> _followLeaderEvent;
    engine::Event<> _joinToQueueInRoomEvent;
    engine::Event<> _visitRoomEvent;
    engine::Event<> _takeInHandEvent;
};

}  // namespace Gameplay::Characters::Children
