// Haptic feedback: four kinds of pulse. Headless it only records what it was asked (tests read the
// counts); the front-end sets a sink that turns pulses into controller rumble where there is one.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/EngineSystem.h"

namespace engine {

class Engine;

enum class HapticPulse { Selection, Light, Medium, Heavy };
inline constexpr int HAPTIC_PULSE_COUNT = 4;
const char* ToString(HapticPulse pulse);

class Haptics final : public EngineSystem {
  public:
    explicit Haptics(Engine&) {}

    // Records the pulse and hands it to the sink. A value outside the four kinds is ignored.
    void Play(HapticPulse pulse);
    void Selection() { Play(HapticPulse::Selection); }
    void Light() { Play(HapticPulse::Light); }
    void Medium() { Play(HapticPulse::Medium); }
    void Heavy() { Play(HapticPulse::Heavy); }

    int Count(HapticPulse pulse) const;
    int TotalCount() const;
    std::optional<HapticPulse> Last() const { return _last; }
    void ResetCounts();

    // Called for every pulse played (empty: none). The front-end's rumble.
    void SetSink(std::function<void(HapticPulse)> sink) { _sink = std::move(sink); }

  private:
    std::array<int, HAPTIC_PULSE_COUNT> _counts{};
    std::optional<HapticPulse> _last;
    std::function<void(HapticPulse)> _sink;
};

}  // namespace engine
