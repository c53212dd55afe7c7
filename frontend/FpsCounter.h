// Frames per second of the window, for --fps: counts drawn frames and gives the rate once per second of
// real time (frames over the seconds since the last report), with the mean frame time.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace frontend {

class FpsCounter {
  public:
    using Clock = std::chrono::steady_clock;

    // Counts one drawn frame at `now`; once a second has passed since the last report (or the first
    // frame), returns the report line, e.g. "fps: 59.8 (16.7 ms a frame)".
    std::optional<std::string> Frame(Clock::time_point now);

  private:
    bool _started = false;
    Clock::time_point _since;
    int _frames = 0;
};

}  // namespace frontend
