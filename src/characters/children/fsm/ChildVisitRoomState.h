// Using a room's slot. The child walks to the slot's interaction position (polling once per frame) and,
// within DIST_TO_INTERACTION_SLOT (squared, over all three axes, inclusive), stops and asks the slot to
// start; from then on the slot reports progress through TaskPerform. Every report goes into the task list
// and drives the room's animation (the first report of a visit fires the room's start trigger). The
// report that fills the task tells the slot (TaskCompleted) and switches to the completed-visit state.
// A SetDestination during the visit makes the child walk to that point without leaving the state.
#pragma once

#include <optional>

#include "characters/children/fsm/BaseChildState.h"
#include "engine/Task.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}
namespace Gameplay::Characters::Children {
class ChildrenStats;
}
namespace Characters::Animations {
class ChildAnimationController;
}

namespace Gameplay::Characters::FSM::Children {

class ChildVisitRoomState final : public BaseChildState {
  public:
    static constexpr float DIST_TO_INTERACTION_SLOT = 1.0f;  // squared distance (x, y and z), inclusive

    // `animationController` may be none (a child without one plays nothing).
    ChildVisitRoomState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine,
                        Characters::Children::IChild& currentChild,
                        Characters::Children::ChildrenStats& stats,
                        ::Characters::Animations::ChildAnimationController* animationController);

    void OnStart() override;
    void OnStop() override;

  private:
    engine::Task<> MoveToInteractionSlotAsync(engine::CancellationToken token,
                                              void (ChildVisitRoomState::*completedCallback)());
    bool IsReachedSlotPosition() const;
    void StartInteractWithSlot();
    void MoveToPositionHandler();
    void OnTaskPerformHandler(LevelEnvironment::Room::VisitRoomType roomType,
                              LevelEnvironment::Room::IChildrenInteractableSlot& slot, float performValue);
    void OnTaskCompletedHandler(LevelEnvironment::Room::VisitRoomType roomType);

    Movement::IMovable& _engine;
    Characters::Children::IChild& _currentChild;  // the child itself, named to the slot
    Characters::Children::ChildrenStats& _stats;
    ::Characters::Animations::ChildAnimationController* _animationController;
    std::optional<engine::CancellationTokenSource> _movementCts;  // of the walk to the slot, or none
    bool _isVisitProcessStart = false;  // some progress made in this visit: the start trigger has fired
};

}  // namespace Gameplay::Characters::FSM::Children
