/*
 * Turns the time between two sessions of a level into coins. SaveTime and SaveRate leave two
 * pending values in the preference store, and Offer reads them back and multiplies capped time by
 * rate. The rate comes from an IncomeMeter, which has to be started before coins are added to it.
 */
#include "data/AwayEarnings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

#include "data/PreferenceAccess.h"
#include "engine/Log.h"

namespace Services::Data::Player {

std::string AwayEarnings::RateKeyOf(std::string_view sceneName) {
    return fmt::format("IncomeRate{}", sceneName);
}

AwayOffer AwayEarnings::Offer(const ::Services::Data::GameSettings::AwaySettings& settings,
                              std::string_view sceneName, std::int64_t now) {
    engine::PreferenceStore& store = CurrentStore();
    const auto saved = store.GetValue(LAST_SAVE_TIME);
    if (!saved) return {};
    const std::string* text = std::get_if<std::string>(&*saved);
    std::int64_t then = 0;
    // Parsing must succeed and also stop at the end of the text, so "123abc" is refused although
    // its leading digits convert.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), then).ec != std::errc{} ||
        std::from_chars(text->data(), text->data() + text->size(), then).ptr != text->data() + text->size()) {
        engine::log::Warning(
            "[AWAY] the saved time under \"{}\" is not a whole number of seconds; nothing is paid "
            "for the time away",
            LAST_SAVE_TIME);
        return {};
    }
    if (now <= then) return {};  // no time away, or the clock was set back
    const auto rate = store.GetValue(RateKeyOf(sceneName));
    const float* perMinute = rate ? std::get_if<float>(&*rate) : nullptr;
    if (!perMinute || !std::isfinite(*perMinute) || *perMinute <= 0.0f) return {};
    const double cap = static_cast<double>(settings.MaxAwayMinutes()) * 60.0;
    // With a cap of 60 minutes, 5400 seconds away count as 3600; at 12 coins a minute and a factor
    // of 0.5 that gives floor(60 * 12 * 0.5) = 360 coins.
    const double away = std::min(static_cast<double>(now - then), cap);
    const double coins = std::floor(away / 60.0 * *perMinute * settings.Factor());
    // The limit of 1e9 keeps the conversion from double within an int.
    return {static_cast<int>(std::min(coins, 1e9)), static_cast<std::int64_t>(away)};
}

void AwayEarnings::SaveTime(std::int64_t now) {
    CurrentStore().SetString(LAST_SAVE_TIME, fmt::format("{}", now));
}

void AwayEarnings::SaveRate(std::string_view sceneName, double ratePerMinute) {
    CurrentStore().SetFloat(RateKeyOf(sceneName), static_cast<float>(std::max(ratePerMinute, 0.0)));
}

void IncomeMeter::Start(double now) {
    _start = now;
    _income.clear();
}

void IncomeMeter::Add(int coins, double now) {
    if (coins <= 0) return;
    // Entries are in time order, so dropping old ones from the front is enough and the deque stays
    // bounded by the window.
    _income.emplace_back(now, coins);
    while (!_income.empty() && _income.front().first < now - _window) _income.pop_front();
}

double IncomeMeter::RatePerMinute(double now) const {
    // A level younger than the window is averaged over its own age: 30 coins in the first 120
    // seconds make 15 a minute.
    const double span = std::min(now - _start, _window);
    if (span < 60.0) return 0.0;
    int coins = 0;
    // Old entries leave only in Add, so after a quiet spell some may lie outside the span and are
    // skipped here.
    for (const auto& [at, n] : _income)
        if (at >= now - span) coins += n;
    return coins * 60.0 / span;
}

}  // namespace Services::Data::Player
