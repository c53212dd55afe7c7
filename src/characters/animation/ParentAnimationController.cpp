/*
 * Fires the throw trigger on the base's animator; without an animator nothing happens.
 */
#include "characters/animation/ParentAnimationController.h"

#include "settings/ConstPrm.h"

namespace Characters::Animations {

void ParentAnimationController::ThrowMoney() {
    if (_animator) _animator->SetTrigger(ConstPrm::Animation::THROW);
}

}  // namespace Characters::Animations
