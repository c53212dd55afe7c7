/*
 * Drives the animator's MOVE trigger and MOVE_SPEED value from a character's speed reports. A
 * report above 0 sets a target and takes one damping step at once; if that falls short, a
 * coroutine steps on each frame until the target is met.
 */
#include "characters/animation/CharacterAnimationController.h"

#include <cmath>

#include "engine/Time.h"
#include "settings/ConstPrm.h"

namespace Characters::Animations {

// Only the pointer is kept, so the reporting object has to stay alive until Clear has run.
void CharacterAnimationController::Init(Gameplay::Characters::Movement::IChangeSpeed& engine) {
    _engine = &engine;
    _engine->ChangeMoveSpeedEvent().Subscribe(this, &CharacterAnimationController::OnChangeSpeedHandler);
    // The animator builds its parameter table at its first lookup: made here, when the character is
    // wired (a pooled one ahead of play), rather than at its first report.
    if (_animator) _animator->HasParameter(ConstPrm::Animation::MOVE);
}

void CharacterAnimationController::Clear() {
    if (_engine)
        _engine->ChangeMoveSpeedEvent().Unsubscribe(this,
                                                    &CharacterAnimationController::OnChangeSpeedHandler);
}

void CharacterAnimationController::OnChangeSpeedHandler(float speed) {
    if (_animator) {
        // _isMoved still holds the previous report here. Reports of 0.5, 0.8 and 0 from rest fire
        // MOVE once, at 0.5.
        if (!_isMoved) _animator->SetTrigger(ConstPrm::Animation::MOVE);
        _targetSpeed = speed > 0.0f ? speed : 0.0f;
        if (speed > 0.0f) {
            // A running coroutine reads _targetSpeed afresh at each step, so a new report needs no
            // second one.
            if (StepSpeed() && !_damping)
                DampSpeedAsync(engine::WeakRef<CharacterAnimationController>(this)).Forget();
        } else {
            _animator->SetFloat(ConstPrm::Animation::MOVE_SPEED, 0.0f);
        }
    }
    _isMoved = speed > 0.0f;
}

bool CharacterAnimationController::StepSpeed() {
    if (!_animator || _targetSpeed <= 0.0f) return false;
    _animator->SetFloat(ConstPrm::Animation::MOVE_SPEED, _targetSpeed, MOVE_SPEED_DAMP_TIME,
                        engine::Time::DeltaTime());
    return std::abs(_animator->GetFloat(ConstPrm::Animation::MOVE_SPEED) - _targetSpeed) > SPEED_REACHED;
}

engine::Task<> CharacterAnimationController::DampSpeedAsync(
    engine::WeakRef<CharacterAnimationController> self) {
    self->_damping = true;
    do {
        co_await engine::Yield();
        // The controller may be destroyed during the yield, so self is checked before each use.
        if (!self.IsAlive()) co_return;
    } while (self->StepSpeed());
    self->_damping = false;
}

}  // namespace Characters::Animations
