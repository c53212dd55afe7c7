/*
 * Turns speed reports into a MOVE trigger and a damped MOVE_SPEED, and the carrying flag into a
 * bool.
 */
#include "characters/animation/PlayerAnimationController.h"

#include "engine/Time.h"
#include "settings/ConstPrm.h"

namespace Characters::Animations {

void PlayerAnimationController::OnChangeSpeedHandler(float speed) {
    if (_animator) {
        if (speed > 0.0f && !_isActiveMove) _animator->SetTrigger(ConstPrm::Animation::MOVE);
        _animator->SetFloat(ConstPrm::Animation::MOVE_SPEED, speed, MOVE_SPEED_DAMP_TIME,
                            engine::Time::DeltaTime());
    }
    // Updated after the test above: reports of 0, 0.4 and 0.6 fire MOVE once, at 0.4.
    _isActiveMove = speed > 0.0f;
}

void PlayerAnimationController::Carry(bool isActive) {
    if (_animator) _animator->SetBool(ConstPrm::Animation::CARRY, isActive);
}

}  // namespace Characters::Animations
