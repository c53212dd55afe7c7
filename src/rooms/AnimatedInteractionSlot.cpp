/*
 * Fires the play trigger on the first RunExecute after a stop and ignores repeats; StopExecute
 * re-arms it and sends the animator back to idle.
 */
#include "rooms/AnimatedInteractionSlot.h"

#include "engine/Animator.h"

namespace LevelEnvironment::Room {

void AnimatedInteractionSlot::Reflect(engine::ComponentType<AnimatedInteractionSlot>& t) {
    t.Base<InteractionSlot>().Field("_animator", &AnimatedInteractionSlot::_animator);
}

void AnimatedInteractionSlot::RunExecute() {
    // Setting the trigger again on later calls would restart the request.
    if (_isPlayAnimation) return;
    _isPlayAnimation = true;
    if (_animator) _animator->SetTrigger(_playTrigger);
}

void AnimatedInteractionSlot::StopExecute() {
    _isPlayAnimation = false;
    if (_animator) _animator->SetTrigger(IDLE_TRIGGER);
}

}  // namespace LevelEnvironment::Room
