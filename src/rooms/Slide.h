// A slide of the playground: its animation plays the slide ("SLIDE") once per child. The child's
// animation controller recognises the class and picks the matching child animation.
#pragma once

#include "rooms/AnimatedInteractionSlot.h"

namespace LevelEnvironment::Room::Playground {

class Slide final : public AnimatedInteractionSlot {
  public:
    static constexpr const char* PLAY_TRIGGER = "SLIDE";

    Slide() : AnimatedInteractionSlot(PLAY_TRIGGER) {}
    static void Reflect(engine::ComponentType<Slide>& t) { t.Base<AnimatedInteractionSlot>(); }
};

}  // namespace LevelEnvironment::Room::Playground
