// Writing a number as display text: the general format with 15 significant digits.

#include "numtext/numtext.h"

#include "support/extended_text.h"
#include "support/long_double.h"
#include "support/reference_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace
{

using numtext::NumberToText;
using testing_text::Extended;

// Two constructors let one table mix doubles with extended values that no double can hold. The
// text is only a view, so it must point at storage that outlives the row; the string literals used
// here do.
struct TWrite
{
    // Integer entries such as 100 also come in here. Inside braces the conversion must be exact,
    // so an integer constant that a double cannot represent is a compile error, not a silently
    // rounded case.
    TWrite(double v, std::string_view t) : value(calc::ExtendedFromDouble(v)), text(t) {}
    TWrite(calc::TExtended v, std::string_view t) : value(v), text(t) {}

    calc::TExtended value;
    std::string_view text;
};

std::string Write(double value, char separator)
{
    return NumberToText(calc::ExtendedFromDouble(value), separator);
}

TEST(NumberToText, WritesTheGeneralFormat)
{
    // Hex literals fix the exact bits of an input, so no decimal parsing blurs what is tested.
    // Fixed notation covers 0.0001 up to 999999999999999, and the choice follows the rounded
    // digits: 999999999999999.5 rounds up to 10^15 and so becomes 1E15. The half in
    // 100000000000000.5 goes away from zero, giving 100000000000001, where half to even would keep
    // 100000000000000.
    const TWrite cases[] = {
        {0x1.5555555555555p-2, "0.333333333333333"}, // 1/3
        {0x1.5555555555555p-1, "0.666666666666667"}, // 2/3
        {0x1.aaaaaaaaaaaabp+1, "3.33333333333333"},  // 10/3
        {0x1.2492492492492p-3, "0.142857142857143"}, // 1/7
        {0x1.3333333333334p-2, "0.3"},               // 0.1 + 0.2 as a double
        {0x1.ffffffffffff6p-1, "0.999999999999999"}, // 0.333333333333333 * 3 as a double
        {100, "100"},
        {-2.5, "-2.5"},
        {0x1.81cd6c8b43958p+13, "12345.678"},
        {0x1.999999999999ap-5, "0.05"},
        {0.0001, "0.0001"},
        {0x1.01f31f46ed246p-13, "0.000123"},
        {0.00001, "1E-5"},
        {0x1.421f5f40d8376p-23, "1.5E-7"},
        {-0x1.b7cdfd9d7bdbbp-34, "-1E-10"},
        {999999999999999, "999999999999999"},
        {0x1.c6bf52633fffcp+49, "1E15"}, // 999999999999999.5
        {1e15, "1E15"},
        {0x1.6bcc41e90002p+46, "100000000000001"},      // 100000000000000.5
        {0x1.18b54f22aeafcp+50, "1.23456789012346E15"}, // 1234567890123455
        {1e301, "1E301"},
        {DBL_MAX, "1.79769313486232E308"},
        {0x1p-1074, "4.94065645841247E-324"}, // the least subnormal
        // Rounding half away from zero on the 18-digit figure 992189762876288500.
        {-0x1.e477b8697b88cp+19, "-992189.762876289"},
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {10, "10"},
        {123456789012345, "123456789012345"},
        {0.001, "0.001"},
        {1e-4, "0.0001"},
        // The double below 0.0001 carries out of its first digit, into fixed point.
        {0x1.a36e2eb1c432cp-14, "0.0001"},
        {0x1.a36e2eb1c4320p-14, "9.99999999999998E-5"},
        {-1e100, "-1E100"},
        {0x1.0000000000001p+0, "1"},
        // Extended values that are no double, and the edges of the extended range.
        {Extended("0xa.aaaaaaaaaaaaaabp-5"), "0.333333333333333"}, // 1/3
        {Extended("0xf.fffffffffffffffp+16380"), "1.18973149535723E4932"},
        {Extended("0x0.000000000000001p-16385"), "3.64519953188247E-4951"},
        {Extended("inf"), "INF"},
        {Extended("-inf"), "-INF"},
        {Extended("nan"), "NAN"},
    };
    for (const auto &c : cases)
    {
        // The expected text names the row in a failure, and EXPECT lets the remaining rows still
        // run.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberToText(c.value, '.'), c.text);
    }
}

// The separator replaces only the decimal point: the exponent part is unaffected, and 100 shows
// none at all.
TEST(NumberToText, WritesTheSeparatorGiven)
{
    EXPECT_EQ(Write(-2.5, ','), "-2,5");
    EXPECT_EQ(Write(0x1.999999999999ap-5, ','), "0,05");
    EXPECT_EQ(Write(0x1.421f5f40d8376p-23, ','), "1,5E-7");
    EXPECT_EQ(Write(100, ','), "100");
}

// Copying the bytes reinterprets the bits without breaking the aliasing rules. Any pattern is
// accepted, infinities and NaNs included, so callers must filter or mask the bits first.
double FromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(NumberToText, IsExactForEveryDouble)
{
    // The fixed seed repeats the same cases on every run, so a failure can be reproduced.
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> digit('0', '9');
    // A fatal assertion returns only from this lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto check = [](double value)
    {
        ASSERT_EQ(Write(value, '.'), testing_text::ReferenceText(value, '.')) << std::hexfloat << value;
    };
    for (int n = 0; n < 100000; ++n)
    {
        // Any finite double, every binade equally likely.
        const double any = FromBits(random());
        // An exponent field of all ones, about one draw in 2048, is an infinity or NaN and is
        // skipped.
        if (std::isfinite(any))
        {
            ASSERT_NO_FATAL_FAILURE(check(any));
        }
        // A subnormal.
        ASSERT_NO_FATAL_FAILURE(check(FromBits((random() & 0x800fffffffffffffU) | 1)));
        // A calculator-like decimal of up to 17 digits.
        std::string text;
        for (int k = 0, digits = 1 + static_cast<int>(random() % 17); k < digits; ++k)
        {
            text += static_cast<char>(digit(random));
        }
        // The cast to int comes before the subtraction, because an unsigned remainder below 20
        // would wrap round. The exponent runs from -20 to 20.
        ASSERT_NO_FATAL_FAILURE(check(std::strtod(
            (text + "e" + std::to_string(static_cast<int>(random() % 41) - 20)).c_str(), nullptr)));
        // 15 digits followed by digits next to 500, where the cut decides.
        text = std::to_string(100000000000000 + random() % 900000000000000);
        // The prefix has exactly 15 digits and no leading zero, so the tail starts at the 16th.
        // For example, 123456789012345 with "5" and e-1 is 123456789012345.5, an exact tie that is
        // written as 123456789012346.
        text += std::array{"4999", "5", "5001", "49999999"}[random() % 4];
        ASSERT_NO_FATAL_FAILURE(check(std::strtod(
            (text + "e" + std::to_string(static_cast<int>(random() % 31) - 30)).c_str(), nullptr)));
    }
}

TEST(NumberToText, IsExactForEveryLongDouble)
{
#ifdef SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED
    std::mt19937_64 random(4);
    // Biased exponents run from 1 to 32766, leaving out 0 and 32767, the latter being infinities
    // and NaNs; bit 15 carries the sign.
    for (int n = 0; n < 20000; ++n)
    {
        // A normal extended value: the leading significand bit set, any exponent.
        const calc::TExtended value{
            random() | calc::TExtended::kLeadingBit,
            static_cast<std::uint16_t>((1 + random() % 32766) | ((random() % 2) << 15))};
        ASSERT_EQ(NumberToText(value, ','), testing_text::ReferenceText(value, ','))
            << testing_text::Hex(value);
    }
#else
    GTEST_SKIP() << "no long double holds the extended values here; the golden results check their text";
#endif
}

} // namespace
