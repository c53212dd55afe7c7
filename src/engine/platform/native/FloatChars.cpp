/*
 * Parses floating-point text by handing it unchanged to std::from_chars.
 */
#include "engine/FloatChars.h"

namespace engine {

std::from_chars_result FloatFromChars(const char* first, const char* last, double& out,
                                      std::chars_format format) {
    return std::from_chars(first, last, out, format);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& out,
                                      std::chars_format format) {
    // Parsing straight into a float rounds once; going through a double could round twice.
    return std::from_chars(first, last, out, format);
}

}  // namespace engine
