/*
 * Parses text such as "Press(behavior=1, pressPoint=0.5)" into an InputInteraction.
 * ParseInteraction splits the text at semicolons, accepts at most one non-empty item, cuts it into
 * a name and a parameter list, and splits that list at commas into key=value pairs. Blank text is
 * valid and leaves the default interaction. On failure it sets the error and returns false, and
 * out may already be partly filled.
 */
#include "engine/InputInteraction.h"

#include "engine/FloatChars.h"
#include "engine/InputDevices.h"

#include <fmt/format.h>

#include <charconv>
#include <type_traits>
#include <vector>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    // The last part has no separator after it: find gives npos and substr takes the rest. Empty
    // input yields one empty part, so callers skip empty ones.
    while (true) {
        size_t at = s.find(separator);
        parts.push_back(Trim(s.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = FloatFromChars(text.data(), text.data() + text.size(), out);
    else
        r = std::from_chars(text.data(), text.data() + text.size(), out);
    auto [end, ec] = r;
    // The whole text must be consumed: as an int, "1x" stops before the x and is refused.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseInteraction(std::string_view text, InputInteraction& out, std::string& error) {
    out = InputInteraction{};
    std::vector<std::string_view> items;
    for (std::string_view item : Split(text, ';'))
        if (!item.empty()) items.push_back(item);
    if (items.empty()) return true;
    if (items.size() > 1) {
        error = fmt::format("only one interaction is supported, got {} in \"{}\"", items.size(), text);
        return false;
    }

    std::string_view item = items[0];
    std::string_view name = Trim(item.substr(0, item.find('(')));
    std::string_view params;
    if (size_t open = item.find('('); open != std::string_view::npos) {
        if (item.back() != ')') {
            error = fmt::format("expected \")\" at the end of \"{}\"", item);
            return false;
        }
        // Drops both parentheses: "Press(behavior=2)" has size 17 and open 5, so 10 characters are
        // taken from index 6, "behavior=2".
        params = item.substr(open + 1, item.size() - open - 2);
    }
    if (!EqualsIgnoreCase(name, "Press")) {
        error = fmt::format("unknown interaction \"{}\" (known: Press)", name);
        return false;
    }
    out.kind = InputInteraction::Kind::Press;

    for (std::string_view param : Split(params, ',')) {
        if (param.empty()) continue;
        size_t eq = param.find('=');
        std::string_view key = Trim(param.substr(0, eq));
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : Trim(param.substr(eq + 1));
        if (EqualsIgnoreCase(key, "behavior")) {
            int behavior = -1;
            if (!ParseNumber(value, behavior) || behavior < 0 || behavior > 2) {
                error = fmt::format("Press behavior must be 0, 1 or 2, got \"{}\"", value);
                return false;
            }
            out.behavior = static_cast<PressBehavior>(behavior);
        } else if (EqualsIgnoreCase(key, "pressPoint")) {
            float point = 0.0f;
            // The negated range test also refuses NaN, for which both comparisons are false.
            if (!ParseNumber(value, point) || !(point > 0.0f && point <= 1.0f)) {
                error = fmt::format("Press pressPoint must be a number in (0, 1], got \"{}\"", value);
                return false;
            }
            out.pressPoint = point;
        } else {
            error = fmt::format("unknown Press parameter \"{}\" (known: behavior, pressPoint)", key);
            return false;
        }
    }
    return true;
}

}  // namespace engine
