/*
 * Parses floating-point text by forwarding the range, format and destination to StrtodFromChars
 * and returning its result unchanged.
 */
#include "engine/FloatChars.h"

#include "engine/StrtodChars.h"

namespace engine {

// The toolchain's standard library reads whole numbers only.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& out,
                                      std::chars_format format) {
    return StrtodFromChars(first, last, out, format);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& out,
                                      std::chars_format format) {
    // `out` goes in as a float, so any narrowing happens inside StrtodFromChars.
    return StrtodFromChars(first, last, out, format);
}

}  // namespace engine
