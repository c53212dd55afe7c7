// Taking a place in a room queue. The navigation agent is off: one tween sequence moves the child to the
// stored queue place (MOVE_DURATION) and then turns it along the queue's look direction (MOVE_DURATION);
// when the first sequence of the visit ends the child is in place (IN_QUEUE) and from then on listens for
// VisitRoom. A new queue place given meanwhile (the queue moved up) starts another sequence beside the
// running one, without a callback.
//
// Leaving the state kills its sequences and forgets the VisitRoom listener: a child taken out of the
// queue (or back into its pool) is neither dragged on by an old tween nor switched by a late VisitRoom.
#pragma once

#include <vector>

#include "characters/children/fsm/BaseChildState.h"
#include "engine/Tween.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Children {

class ChildJoinToQueueState final : public BaseChildState {
  public:
    static constexpr float MOVE_DURATION = 0.8f;  // seconds, for each of the two tweens

    ChildJoinToQueueState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine);

    void OnStart() override;
    void OnStop() override;

  private:
    void SetQueuePosition(bool withCompletedCallback);
    void UpdateQueuePosition();
    void JoinCompleted();
    void VisitRoomHandler();

    Movement::IMovable& _engine;
    std::vector<engine::TweenSequence> _sequences;  // started during this visit of the state
    bool _isRunning = false;                        // between OnStart and OnStop
};

}  // namespace Gameplay::Characters::FSM::Children
