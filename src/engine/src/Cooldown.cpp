/*
 * Keeps a cooldown as the scaled tick at which it ends, so nothing counts down and it stands still
 * while time is stopped.
 */
#include "engine/Cooldown.h"

#include <algorithm>

namespace engine {

void Cooldown::Start(double seconds) {
    _end = Time::Tick() + Time::TicksFor(seconds);
}

void Cooldown::StartTicks(Ticks ticks) {
    _end = Time::Tick() + std::clamp<Ticks>(ticks, 0, Clock::MAX_WAIT_TICKS);
}

bool Cooldown::IsOver() const {
    return Time::Tick() >= _end;
}

Ticks Cooldown::RemainingTicks() const {
    return IsOver() ? 0 : _end - Time::Tick();
}

}  // namespace engine
