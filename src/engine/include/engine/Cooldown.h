// A wait on the game clock for game code: Start(d) during the frame of tick n makes IsOver() true from
// the frame of tick n + Time::TicksFor(d) on (the rule every wait keeps, see Time.h). A cooldown never
// started, or cleared, is over. It holds one tick number, so it copies and compares freely.
#pragma once

#include <limits>

#include "engine/Time.h"

namespace engine {

class Cooldown {
  public:
    void Start(double seconds);
    void StartTicks(Ticks ticks);  // ticks >= 0
    bool IsOver() const;
    void Clear() { _end = NEVER_STARTED; }
    Ticks EndTick() const { return _end; }
    Ticks RemainingTicks() const;  // 0 once over

  private:
    // Far in the past, with room for arithmetic on it either way.
    static constexpr Ticks NEVER_STARTED = std::numeric_limits<Ticks>::min() / 4;
    Ticks _end = NEVER_STARTED;
};

}  // namespace engine
