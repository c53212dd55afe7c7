// The browser build reads floating-point text with StrtodFromChars (its standard library has no
// from_chars for floats); here it is held against the standard library's from_chars: the same value,
// the same end, the same error, for every format.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "engine/StrtodChars.h"

namespace {

// Parses one text with both functions and compares error code, end position and value. T is the
// type parsed into, and the format appears in failure messages as its number.
template <class T>
void ExpectSameAsFromChars(const std::string& text, std::chars_format format) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // None of the texts below reads as -7, so finding it afterwards means that the parser wrote
    // nothing.
    T expected = T(-7), got = T(-7);  // left as they are on an error
    const auto want = std::from_chars(first, last, expected, format);
    const auto have = engine::StrtodFromChars(first, last, got, format);
    const std::string where = "\"" + text + "\" format " + std::to_string(int(format));
    EXPECT_EQ(have.ec, want.ec) << where;
    // Compared as offsets from the start, so a failure prints readable numbers: "12abc" should
    // give 2 on both sides.
    EXPECT_EQ(have.ptr - first, want.ptr - first) << where;
    // Values are compared byte by byte because == calls -0 and 0 equal, and "-0" must keep its
    // sign. A nan is unequal even to itself, so there the check is only that both results are nan,
    // whatever their bits.
    if (want.ec == std::errc()) {
        if (expected != expected)
            EXPECT_NE(got, got) << where;  // nan
        else
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof(T)), 0)
                << where << ": " << got << " != " << expected;
    } else if (want.ec == std::errc::invalid_argument) {
        // Only text that is no number must leave the value alone. For an out-of-range result, just
        // the error and the end are compared.
        EXPECT_EQ(got, T(-7)) << where;
    }
}

TEST(StrtodChars, ReadsWhatFromCharsReadsAndStopsWhereItStops) {
    // Many of these are texts that plain strtod reads differently. It skips the space in " 1",
    // accepts "+1" and reads "0x10" as 16, while from_chars refuses the first two and stops after
    // the 0 in the third. Others end in an unfinished part that must be left unread: "1e+" gives 1
    // and "infinit" gives inf in the general format.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "1",
                                            "2.5",
                                            "10",
                                            ".5",
                                            "5.",
                                            "-.25",
                                            "0.1",
                                            "3.14159265358979323846",
                                            "123456789012345678901234",
                                            "1e10",
                                            "1E-3",
                                            "2.5e+7",
                                            "1e",
                                            "1e+",
                                            "1e-x",
                                            "7.e2",
                                            "0x1p3",
                                            "0x10",
                                            "+1",
                                            " 1",
                                            "-",
                                            ".",
                                            "-.",
                                            "",
                                            "abc",
                                            "1.2.3",
                                            "12abc",
                                            "inf",
                                            "-inf",
                                            "Infinity",
                                            "infinit",
                                            "nan",
                                            "-NaN",
                                            "nan(123)",
                                            "nan(",
                                            "nan()x",
                                            "1e400",
                                            "-1e400",
                                            "4.9e-324",
                                            "1e-400",
                                            "3.4028235e38",
                                            "3.5e38",
                                            "1,5",
                                            "00012",
                                            "1e0005"};
    // The format changes the answer for the same text: "1e10" is read whole as general, stops
    // after the 1 as fixed, and "2.5" is refused as scientific for want of an exponent.
    for (const std::string& text : texts) {
        for (std::chars_format format :
             {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
            ExpectSameAsFromChars<double>(text, format);
            // Float needs its own run because its range is smaller: 3.5e38 fits a double but is
            // beyond the largest float, about 3.4028235e38.
            ExpectSameAsFromChars<float>(text, format);
        }
    }
}

}  // namespace
