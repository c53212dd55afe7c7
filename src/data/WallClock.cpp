/*
 * Gives the time in whole seconds from a replaceable function shared by the whole program, or from
 * the system clock while none is set.
 */
#include "data/WallClock.h"

#include <chrono>

namespace Services::Data {

namespace {
// Built on first use, so it exists whenever Set runs.
std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}
}  // namespace

std::int64_t WallClock::NowSeconds() {
    if (Clock()) return Clock()();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void WallClock::Set(std::function<std::int64_t()> clock) {
    Clock() = std::move(clock);
}

void WallClock::Reset() {
    Clock() = nullptr;
}

}  // namespace Services::Data
