// The first step: the cash box fills with coins and the player is shown where to collect them. When the
// player has emptied the box, the tutorial moves on to the purchases.
#pragma once

#include "tutorial/TutorialState.h"

namespace Gameplay::Tutorial::FSM::States {

class TutorialTakeMoneyState final : public TutorialState {
  public:
    static constexpr int MONEY_COUNT = 100;  // coins spawned into the cash box

    using TutorialState::TutorialState;
    ~TutorialTakeMoneyState() override;

    void OnStart() override;
    void OnStop() override;

  private:
    void OnPlayerTakeMoneyHandler();
    void Unsubscribe();

    bool _isSubscribed = false;
};

}  // namespace Gameplay::Tutorial::FSM::States
