// std::from_chars for floating point, built on the C library's strtod and strtof: what the browser build's
// FloatFromChars runs on (src/engine/platform/web/FloatChars.cpp). Built on every platform, so the tests
// hold it against the standard library's from_chars where there is one.
#pragma once

#include <charconv>

namespace engine {

std::from_chars_result StrtodFromChars(const char* first, const char* last, double& out,
                                       std::chars_format format = std::chars_format::general);
std::from_chars_result StrtodFromChars(const char* first, const char* last, float& out,
                                       std::chars_format format = std::chars_format::general);

}  // namespace engine
