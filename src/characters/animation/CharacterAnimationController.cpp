#include "characters/animation/CharacterAnimationController.h"

#include "engine/Time.h"
#include "settings/ConstPrm.h"

namespace Characters::Animations {

void CharacterAnimationController::Init(Gameplay::Characters::Movement::IChangeSpeed& engine) {
    _engine = &engine;
    _engine->ChangeMoveSpeedEvent().Subscribe(this, &CharacterAnimationController::OnChangeSpeedHandler);
}

void CharacterAnimationController::Clear() {
    if (_engine)
        _engine->ChangeMoveSpeedEvent().Unsubscribe(this,
                                                    &CharacterAnimationController::OnChangeSpeedHandler);
}

void CharacterAnimationController::OnChangeSpeedHandler(float speed) {
    if (_animator) {
        if (!_isMoved) _animator->SetTrigger(ConstPrm::Animation::MOVE);
        if (speed > 0.0f)
            _animator->SetFloat(ConstPrm::Animation::MOVE_SPEED, speed, MOVE_SPEED_DAMP_TIME,
                                engine::Time::DeltaTime());
        else
            _animator->SetFloat(ConstPrm::Animation::MOVE_SPEED, 0.0f);
    }
    _isMoved = speed > 0.0f;
}

}  // namespace Characters::Animations
