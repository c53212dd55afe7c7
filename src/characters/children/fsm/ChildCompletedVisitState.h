// Finished with a slot: the child stays where the slot seated it until the slot sends it to the room's
// gathering point (SetDestination).
#pragma once

#include "characters/children/fsm/BaseChildState.h"

namespace Gameplay::Characters::FSM::Children {

class ChildCompletedVisitState final : public BaseChildState {
  public:
    using BaseChildState::BaseChildState;

    void OnStart() override;
    void OnStop() override;

  private:
    void OnSetDestinationHandler();
};

}  // namespace Gameplay::Characters::FSM::Children
