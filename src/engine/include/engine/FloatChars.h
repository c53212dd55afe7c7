// Text to floating-point number with std::from_chars' rules (no leading blanks or '+', no hex unless
// asked, the C locale ignored), on every platform the game builds for: the wasm toolchain's standard
// library has from_chars for whole numbers only. Each platform's build brings one implementation
// (src/engine/platform/*/FloatChars.cpp).
#pragma once

#include <charconv>

namespace engine {

std::from_chars_result FloatFromChars(const char* first, const char* last, double& out,
                                      std::chars_format format = std::chars_format::general);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& out,
                                      std::chars_format format = std::chars_format::general);

}  // namespace engine
