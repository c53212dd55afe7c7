// The player's animation: the stick deflection arrives every physics step, so MOVE fires once each time
// the player starts moving and MOVE_SPEED is damped toward every report, also toward 0; CARRY follows
// whether anything is carried.
#pragma once

#include "characters/animation/CharacterAnimationController.h"

namespace Characters::Animations {

class PlayerAnimationController : public CharacterAnimationController {
  public:
    // Sets CARRY; every late tick, by the player's resource controller.
    void Carry(bool isActive);

    static void Reflect(engine::ComponentType<PlayerAnimationController>& t) {
        t.Base<CharacterAnimationController>();
    }

  protected:
    void OnChangeSpeedHandler(float speed) override;

  private:
    bool _isActiveMove = false;  // the last report was above 0
};

}  // namespace Characters::Animations
