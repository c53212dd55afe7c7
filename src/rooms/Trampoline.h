// A trampoline of the playground: its animation plays the jump ("JUMP_ON_TRAMPOLINE") once per child. The
// child's animation controller recognises the class and picks the matching child animation.
#pragma once

#include "rooms/AnimatedInteractionSlot.h"

namespace LevelEnvironment::Room::Playground {

class Trampoline final : public AnimatedInteractionSlot {
  public:
    static constexpr const char* PLAY_TRIGGER = "JUMP_ON_TRAMPOLINE";

    Trampoline() : AnimatedInteractionSlot(PLAY_TRIGGER) {}
    static void Reflect(engine::ComponentType<Trampoline>& t) { t.Base<AnimatedInteractionSlot>(); }
};

}  // namespace LevelEnvironment::Room::Playground
