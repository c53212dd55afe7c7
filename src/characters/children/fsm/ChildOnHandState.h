// Carried by the player. The navigation agent is off (the carried stack moves the child); only a put-down
// changes the state: SetDestination (at the return area) walks to the point, JoinToQueue (in a room) takes
// a queue place. FollowLeader, VisitRoom and TakingInHands only store their data.
#pragma once

#include "characters/children/fsm/BaseChildState.h"

namespace Gameplay::Characters::Movement {
class IMovable;
}

namespace Gameplay::Characters::FSM::Children {

class ChildOnHandState final : public BaseChildState {
  public:
    ChildOnHandState(IChildContextSwitcher& context, IChildAgent& agent, Movement::IMovable& engine);

    void OnStart() override;
    void OnStop() override;

  private:
    void OnSetDestinationHandler();
    void OnJoinToQueueHandler();

    Movement::IMovable& _engine;
};

}  // namespace Gameplay::Characters::FSM::Children
