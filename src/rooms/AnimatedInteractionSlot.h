// A slot whose furniture has an animation of its own (a slide, a trampoline): it fires its play trigger
// once per child, on the child's first performing frame, and the idle trigger when the child is released
// or the slot is closed.
#pragma once

#include "rooms/InteractionSlot.h"

namespace engine {
class Animator;
}

namespace LevelEnvironment::Room {

class AnimatedInteractionSlot : public InteractionSlot {
  public:
    static constexpr const char* IDLE_TRIGGER = "INTERACTION_SLOT_IDLE";

    static void Reflect(engine::ComponentType<AnimatedInteractionSlot>& t);

  protected:
    explicit AnimatedInteractionSlot(const char* playTrigger) : _playTrigger(playTrigger) {}
    void RunExecute() override;
    void StopExecute() override;

  private:
    const char* _playTrigger;               // an animation parameter name
    engine::Animator* _animator = nullptr;  // designer-set, the slot's own; may be none
    bool _isPlayAnimation = false;
};

}  // namespace LevelEnvironment::Room
