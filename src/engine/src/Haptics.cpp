/*
 * Counts haptic pulses by kind, remembers the latest one and passes it to a sink when one is set,
 * so counting works without a sink.
 */
#include "engine/Haptics.h"

#include "engine/Engine.h"

namespace engine {

const char* ToString(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Selection:
            return "selection";
        case HapticPulse::Light:
            return "light";
        case HapticPulse::Medium:
            return "medium";
        case HapticPulse::Heavy:
            return "heavy";
    }
    return "?";
}

void Haptics::Play(HapticPulse pulse) {
    const int index = static_cast<int>(pulse);
    // A value cast from an out-of-range number is dropped here, before it can index the counts or
    // reach the sink.
    if (index < 0 || index >= HAPTIC_PULSE_COUNT) return;
    ++_counts[static_cast<size_t>(index)];
    _last = pulse;
    if (_sink) _sink(pulse);
}

int Haptics::Count(HapticPulse pulse) const {
    const int index = static_cast<int>(pulse);
    return index >= 0 && index < HAPTIC_PULSE_COUNT ? _counts[static_cast<size_t>(index)] : 0;
}

int Haptics::TotalCount() const {
    int total = 0;
    for (int c : _counts) total += c;
    return total;
}

void Haptics::ResetCounts() {
    _counts = {};
    _last.reset();
}

}  // namespace engine
