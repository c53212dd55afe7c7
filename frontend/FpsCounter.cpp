/*
 * Averages the frame rate over stretches of at least one second, each report starting the next
 * stretch.
 */
#include "FpsCounter.h"

#include <fmt/format.h>

namespace frontend {

std::optional<std::string> FpsCounter::Frame(Clock::time_point now) {
    // The first call only starts the clock, so 61 calls spanning one second count 60 frames.
    if (!_started) {
        _started = true;
        _since = now;
        _frames = 0;
        return std::nullopt;
    }
    ++_frames;
    const double seconds = std::chrono::duration<double>(now - _since).count();
    if (seconds < 1.0) return std::nullopt;
    const double fps = _frames / seconds;
    std::string line = fmt::format("fps: {:.1f} ({:.1f} ms a frame)", fps, 1000.0 / fps);
    _since = now;
    _frames = 0;
    return line;
}

}  // namespace frontend
