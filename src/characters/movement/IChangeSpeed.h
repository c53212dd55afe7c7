// A movement engine as the animation controllers and the player's resources see it: a speed report,
// clamped to 0..1 by every engine.
#pragma once

#include "engine/Event.h"

namespace Gameplay::Characters::Movement {

class IChangeSpeed {
  public:
    virtual ~IChangeSpeed() = default;
    // Raised with the speed report (0..1).
    virtual engine::Event<float>& ChangeMoveSpeedEvent() = 0;
};

}  // namespace Gameplay::Characters::Movement
