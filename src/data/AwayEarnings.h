// Earnings while away. A level's teardown keeps the wall-clock time of the save ("LastSaveTime", the
// seconds since 1970 as decimal text, so no year overflows it) and the level's recent income
// ("IncomeRate<scene name>", a float of coins a minute). The next start of that level offers
//     min(time away, cap) / 60 x income rate x factor
// whole coins: nothing when no time was saved, when the clock went backwards, when the saved values are
// unreadable (kept as they are, with a warning) or when the level has no income saved.
//
// IncomeMeter measures the income: coins counted into the level's cash box, over the last window of
// game time (or the whole level while it is younger than the window, from one minute on).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "settings/AwaySettings.h"

namespace Services::Data::Player {

struct AwayOffer {
    int coins = 0;
    std::int64_t awaySeconds = 0;  // the time away that was paid for (capped)
};

class AwayEarnings {
  public:
    static constexpr std::string_view LAST_SAVE_TIME = "LastSaveTime";
    static std::string RateKeyOf(std::string_view sceneName);

    // What a start of `sceneName` at wall-clock `now` offers.
    static AwayOffer Offer(const ::Services::Data::GameSettings::AwaySettings& settings,
                           std::string_view sceneName, std::int64_t now);
    // Keep the time of the save and the level's rate, without committing.
    static void SaveTime(std::int64_t now);
    static void SaveRate(std::string_view sceneName, double ratePerMinute);
};

class IncomeMeter {
  public:
    explicit IncomeMeter(double windowSeconds = 300.0) : _window(windowSeconds) {}
    // Starts measuring at game time `now` (seconds).
    void Start(double now);
    void Add(int coins, double now);
    // Coins a minute over the window before `now`; 0 in the first minute.
    double RatePerMinute(double now) const;
    // A minute or more measured: the rate means something.
    bool IsMeasured(double now) const { return now - _start >= 60.0; }

  private:
    double _window;
    double _start = 0.0;
    std::deque<std::pair<double, int>> _income;  // (game seconds, coins), oldest first
};

}  // namespace Services::Data::Player
