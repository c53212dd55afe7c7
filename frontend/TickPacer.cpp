/*
 * Turns elapsed seconds into whole ticks by flooring the owed balance, whose fraction carries over
 * to the next call.
 */
#include "TickPacer.h"

#include <cmath>

#include "engine/Time.h"

namespace frontend {

int TickPacer::Ticks(double seconds) {
    if (seconds > 0.0) _owed += seconds;  // NaN and negative add nothing
    const double whole = std::floor(_owed / engine::Clock::TICK_SECONDS);
    if (whole >= _max) {
        _owed = 0.0;
        return _max;
    }
    _owed -= whole * engine::Clock::TICK_SECONDS;
    // Rounding can leave a tiny negative remainder.
    if (_owed < 0.0) _owed = 0.0;
    return static_cast<int>(whole);
}

}  // namespace frontend
