// Strength of a haptic pulse asked for over the event bus.
#pragma once

#include <cstdint>

namespace Services::Events {

enum class VibrationType : std::int32_t {
    SELECTION = 0,
    LIGHT = 1,
    MEDIUM = 2,
    HEAVY = 3,
};

}  // namespace Services::Events
