// The wall clock the saved game keeps its times by (seconds since 1970, UTC). Tests set a clock of their
// own; Reset goes back to the system's.
#pragma once

#include <cstdint>
#include <functional>

namespace Services::Data {

class WallClock {
  public:
    static std::int64_t NowSeconds();
    static void Set(std::function<std::int64_t()> clock);
    static void Reset();
};

}  // namespace Services::Data
