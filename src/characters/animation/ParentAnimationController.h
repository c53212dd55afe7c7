// A parent's animation: locomotion from the base, and the throw when it pays for its child.
#pragma once

#include "characters/animation/CharacterAnimationController.h"

namespace Characters::Animations {

class ParentAnimationController : public CharacterAnimationController {
  public:
    // Fires THROW.
    void ThrowMoney();

    static void Reflect(engine::ComponentType<ParentAnimationController>& t) {
        t.Base<CharacterAnimationController>();
    }
};

}  // namespace Characters::Animations
