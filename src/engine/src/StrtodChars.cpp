// from_chars for floating point on strtod/strtof (for a standard library without it): the longest prefix that
// from_chars would read is found first (strtod reads more: blanks, '+', hex, and the locale's decimal point),
// then that prefix alone is converted. The game never changes the C locale, so strtod's decimal point is '.'.
#include "engine/StrtodChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
    return true;
}

// The end of the number that starts at `first`, or nullptr when there is none.
const char* NumberEnd(const char* first, const char* last, std::chars_format format) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithNoCase(p, last, "infinity")) return p + 8;
    if (StartsWithNoCase(p, last, "inf")) return p + 3;
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        // "nan(chars)": the bracket counts only when it closes.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    int digits = 0;
    while (p != last && IsDigit(*p)) ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) return nullptr;
    const bool fixed = (format & std::chars_format::fixed) == std::chars_format::fixed;
    const bool scientific = (format & std::chars_format::scientific) == std::chars_format::scientific;
    if (scientific && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            return q;
        }
    }
    // Scientific alone needs an exponent.
    return scientific && !fixed ? nullptr : p;
}

template <class T, class Convert>
std::from_chars_result Parse(const char* first, const char* last, T& out, std::chars_format format,
                             Convert convert) {
    const char* end = NumberEnd(first, last, format);
    if (!end) return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const T value = convert(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // strtod also says ERANGE for a subnormal result, which from_chars reads; beyond the type's range
    // (an infinity, or a zero from digits that are not zero) from_chars refuses.
    if (errno == ERANGE && (std::isinf(value) || value == T(0))) return {end, std::errc::result_out_of_range};
    out = value;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result StrtodFromChars(const char* first, const char* last, double& out,
                                       std::chars_format format) {
    return Parse(first, last, out, format, [](const char* s, char** e) { return std::strtod(s, e); });
}

std::from_chars_result StrtodFromChars(const char* first, const char* last, float& out,
                                       std::chars_format format) {
    return Parse(first, last, out, format, [](const char* s, char** e) { return std::strtof(s, e); });
}

}  // namespace engine
