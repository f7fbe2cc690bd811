// Reading a display text as a number: the grammar, the values, the rejection and its message.

#include "numtext/numtext.h"

#include "calc/errors.h"
#include "extended/texts_near_midpoints.h"
#include "support/conversion_message.h"
#include "support/decimal_texts.h"
#include "support/extended_text.h"
#include "support/strtold_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

namespace
{

using numtext::TextToNumber;
using support::ConversionMessage;
using testing_text::Hex;

// The extended value read, as hex-float text (support/extended_text.h).
std::string Read(std::string_view text, char separator)
{
    return Hex(TextToNumber(text, separator));
}

// The message of the EConvertError that reading `text` throws, or "accepted".
std::string Rejection(std::string_view text, char separator)
{
    try
    {
        (void)TextToNumber(text, separator);
    }
    catch (const calc::EConvertError &e)
    {
        return e.Message();
    }
    return "accepted";
}

struct TRead
{
    std::string_view text;
    std::string_view value; // hex-float text of the extended value
};

TEST(TextToNumber, ReadsTheGrammarWithPoint)
{
    const TRead cases[] = {
        {" 12 ", "0xcp+0"},
        {"+5", "0xap-1"},
        {"5.", "0xap-1"},
        {".5", "0x8p-4"},
        {"1.e3", "0xf.ap+6"},
        {"1e+05", "0xc.35p+13"},
        {"1e0000000000000000005", "0xc.35p+13"},
        {"   -2.5E-1   ", "-0x8p-5"},
        {"007", "0xep-1"},
        {".", "0x0p+0"},
        {"+.", "0x0p+0"},
        {"-0", "-0x0p+0"},
        {"-.", "-0x0p+0"},
        {".e1", "0x0p+0"},
        {"0.00000000000000000000000", "0x0p+0"},
        {"-00000000000000000000.000e9", "-0x0p+0"},
        {"1e", "0x8p-3"},
        {"1e+", "0x8p-3"},
        {"1e-", "0x8p-3"},
        {"1E- ", "0x8p-3"},
        {"0.1", "0xc.ccccccccccccccdp-7"},
        {"0.333333333333333", "0xa.aaaaaaaaaaa7aa1p-5"},
        // The exponent stops after the digit that brings it to 500 or more.
        {"1e0500", "0xf.9b2ff649b8695d7p+1657"},
        {"1E499", "0xc.7c265ea160544acp+1654"},
        {"1e-0500", "0x8.33ada2003db9a8p-1664"},
        // The edges of the extended range: the largest value, the least subnormal, and
        // below half of it zero, all without error.
        {"1.18973149535723176502e4932", "0xf.fffffffffffffffp+16380"},
        {"2e-4951", "0x0.000000000000001p-16385"},
        {"1e-4951", "0x0p+0"},
        {"-1e-4951", "-0x0p+0"},
        {"0."
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001e"
         "-"
         "4999",
         "0x0p+0"},
        // 19 digits are one exact integer.
        {"9999999999999999999", "0x8.ac7230489e7ffffp+60"},
        {"1234567890123456789e-27", "0xa.9ad7efad7436e8p-33"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text, '.'), c.value);
    }
}

TEST(TextToNumber, ReadsWithComma)
{
    const TRead cases[] = {
        {"1,5", "0xcp-3"},  {"-,25", "-0x8p-5"},       {",", "0x0p+0"},
        {"1,e1", "0xap+0"}, {" 3,75E2 ", "0xb.b8p+5"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text, ','), c.value);
    }
    EXPECT_EQ(Rejection("1.5", ','), ConversionMessage("1.5"));
}

TEST(TextToNumber, RejectsWhatIsNotANumber)
{
    const std::string_view cases[] = {
        "",
        " ",
        "   ",
        "+",
        "-",
        "e5",
        "E",
        "--5",
        "+-5",
        "- 5",
        "5-",
        "1,5",
        "1 000",
        "0x10",
        "1.2.3",
        "..",
        "1e2e3",
        "1e+-5",
        "1e 5",
        "1 e5",
        "\t1",
        "1\t",
        "1\n",
        "\r1",
        "1\v",
        "inf",
        "nan",
        "INF",
        "abc",
        "ERORR!",
        "ERORR! ",
        "1x",
        // An embedded NUL is a byte like any other.
        std::string_view("1\0", 2),
        // Full-width digits, an ideographic space, a no-break space.
        "\xef\xbc\x91\xef\xbc\x92",
        "\xe3\x80\x80\x31",
        "1\xc2\xa0",
        // Invalid UTF-8 and control characters.
        "\xff\x31",
        "1\xc3",
        "\xc0\xb1",
        "\x80",
        "\x01\x31",
        "1\x7f",
        // The last "0" is left over.
        "1e5000",
        // Beyond the extended range.
        "1e4999",
        "-1e4999",
        "1.2e4932",
        "1e0000000000000000000000004933",
    };
    for (const auto text : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_EQ(Rejection(text, '.'), ConversionMessage(text));
    }
}

TEST(TextToNumber, MessageKeepsTheWholeTextUntrimmed)
{
    EXPECT_EQ(Rejection(" 1x ", '.'), ConversionMessage(" 1x "));
    EXPECT_EQ(Rejection("abc", '.'), ConversionMessage("abc"));
}

TEST(TextToNumber, RejectsAMegabyteOfAnyBytes)
{
    std::mt19937_64 random(20261218);
    std::string text(1 << 20, '\0');
    for (auto &byte : text)
    {
        byte = static_cast<char>(random());
    }
    text[text.size() / 2] = 'x';
    EXPECT_EQ(Rejection(text, '.'), ConversionMessage(text));

    // Digits all the way, but one blank too many in the middle.
    std::string digits(1 << 20, '7');
    digits[1000] = ' ';
    EXPECT_EQ(Rejection(digits, '.'), ConversionMessage(digits));
}

TEST(TextToNumber, ReadsAMegabyteOfDigits)
{
    // 0.111...1 with a million ones lies within 10^-1000000 of 1/9, far closer than any
    // midpoint between extended values, so it rounds as 1/9 does.
    const std::string ones = "0." + std::string((1 << 20) - 2, '1');
    EXPECT_EQ(Read(ones, '.'), "0xe.38e38e38e38e38ep-7"); // 1/9
    // So many integer digits are beyond the range; as many fraction digits are zero.
    EXPECT_EQ(Rejection("1" + std::string(1 << 20, '0'), '.'),
              ConversionMessage("1" + std::string(1 << 20, '0')));
    EXPECT_EQ(Read("0." + std::string(1 << 20, '0') + "1", '.'), "0x0p+0");
}

TEST(TextToNumber, RoundsMidpointsToEvenAndNotAfterAnyLaterDigit)
{
    // 1 + 2^-64 lies halfway between 1 and the next extended value 1 + 2^-63.
    const std::string midpoint = "1.0000000000000000000542101086242752217003726400434970855712890625";
    EXPECT_EQ(Read(midpoint, '.'), "0x8p-3");
    EXPECT_EQ(Read(midpoint + std::string(30000, '0'), '.'), "0x8p-3");
    // A non-zero digit however far behind breaks the tie.
    EXPECT_EQ(Read(midpoint + std::string(30000, '0') + "1", '.'), "0x8.000000000000001p-3"); // 1 + 2^-63
    EXPECT_EQ(Read("-" + midpoint + std::string(30000, '0') + "1e-3", '.'),
              "-0x8.3126e978d4fdf3cp-13"); // -(1 + 2^-63) / 1000
}

TEST(TextToNumber, TheDoubleRoundingShowsIn535_707976372009)
{
    // Extended 0x8.5ed4f7c2107a4p+6 then rounds to the double below the nearest one.
    const calc::TExtended extended = TextToNumber("535.707976372009", '.');
    EXPECT_EQ(Hex(extended), "0x8.5ed4f7c2107a4p+6");
    EXPECT_EQ(calc::RoundToDouble(extended), 0x1.0bda9ef8420f4p+9);
    EXPECT_EQ(std::strtod("535.707976372009", nullptr), 0x1.0bda9ef8420f5p+9);
}

// Texts within 2^-61 of a midpoint between two neighbouring extended values, where the 192
// bits of the scaled value cannot tell on which side they lie (tests/extended/
// texts_near_midpoints.h, found by a lattice search, with their exactly rounded values):
// below the normal range, at its bottom, in the middle and at the top, of 17 to 38 digits,
// a little below or above the midpoint.
TEST(TextToNumber, DecidesTextsWithinAHairOfAMidpoint)
{
    for (const auto &c : cases::kTextsNearMidpoints)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text, '.'), c.value);
        // The same digits with the point elsewhere and a matching exponent.
        const std::string text(c.text);
        const std::size_t e = text.find('e');
        const std::string moved = text.substr(0, 1) + text.substr(2, 4) + "." + text.substr(6, e - 6) + "e" +
                                  std::to_string(std::stoi(text.substr(e + 1)) - 4);
        EXPECT_EQ(Read(moved, '.'), c.value) << moved;
    }
}

// The exact decimal of m * 2^exponent, and the same a hair above (a 1 far behind its last
// digit) and a hair below (its last digit one less; it is never 0).
struct TNear
{
    std::string on;
    std::string above;
    std::string below;
};

TNear Near(calc::TUint128 m, int exponent)
{
    const testing_text::TDecimalText on = testing_text::Exact(m, exponent);
    return {testing_text::Scientific(on),
            testing_text::Scientific(testing_text::Followed(on, "00000000000000000000001")),
            testing_text::Scientific(testing_text::HairBelow(on))};
}

TEST(TextToNumber, RoundsExactlyAtTheEndsOfTheRange)
{
    const calc::TUint128 top64{0, ~std::uint64_t{0}}; // 2^64 - 1
    const struct
    {
        const char *what;
        calc::TUint128 m; // odd: the midpoint m * 2^exponent
        int exponent;
        std::string_view below, on, above; // the values read, "rejected" beyond the range
    } cases[] = {
        {"half the least subnormal", 1, -16446, "0x0p+0", "0x0p+0", "0x0.000000000000001p-16385"},
        {"between 1 and 2 units", 3, -16446, "0x0.000000000000001p-16385", "0x0.000000000000002p-16385",
         "0x0.000000000000002p-16385"},
        {"between 2 and 3 units", 5, -16446, "0x0.000000000000002p-16385", "0x0.000000000000002p-16385",
         "0x0.000000000000003p-16385"},
        {"between the largest subnormal and the least normal", top64, -16446, "0x7.fffffffffffffffp-16385",
         "0x8p-16385", "0x8p-16385"},
        {"between the least normal and the next", (calc::TUint128{1} << 64) | calc::TUint128{1}, -16446,
         "0x8p-16385", "0x8p-16385", "0x8.000000000000001p-16385"},
        {"below the largest", (calc::TUint128{1, 0} << 1) - calc::TUint128{3}, 16319,
         "0xf.ffffffffffffffep+16380", "0xf.ffffffffffffffep+16380", "0xf.fffffffffffffffp+16380"},
        {"the overflow threshold", (calc::TUint128{1, 0} << 1) - calc::TUint128{1}, 16319,
         "0xf.fffffffffffffffp+16380", "rejected", "rejected"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const TNear near = Near(c.m, c.exponent);
        for (const auto &[text, value] :
             {std::pair{near.below, c.below}, std::pair{near.on, c.on}, std::pair{near.above, c.above}})
        {
            SCOPED_TRACE(text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)");
            if (value == "rejected")
            {
                EXPECT_EQ(Rejection(text, '.'), ConversionMessage(text));
            }
            else
            {
                EXPECT_EQ(Read(text, '.'), value);
            }
        }
    }
}

using testing_text::RandomNumberText;

// glibc's strtold as the reference (strtold_reference.h); texts and values are compared as
// they stand.
void ExpectReadsAsStrtold(const std::string &text, char separator)
{
#ifdef SHISOKU_HAS_STRTOLD_REFERENCE
    const calc::TExtended expected = testing_text::StrtoldReference(text);
    std::string local = text;
    for (auto &c : local)
    {
        if (c == '.')
        {
            c = separator;
        }
    }
    if (!expected.IsFinite())
    {
        ASSERT_EQ(Rejection(local, separator), ConversionMessage(local));
    }
    else
    {
        ASSERT_EQ(Read(local, separator), Hex(expected)) << text;
    }
#else
    (void)text;
    (void)separator;
#endif
}

// Skips a test that compares with strtold where there is no such reference.
#ifdef SHISOKU_HAS_STRTOLD_REFERENCE
#define REQUIRE_STRTOLD_REFERENCE()
#else
#define REQUIRE_STRTOLD_REFERENCE()                                                                          \
    GTEST_SKIP() << "no strtold reference where long double holds no extended value; the golden results "    \
                    "check reading"
#endif

TEST(TextToNumber, RoundsCorrectlyUpTo19DigitsAndPowersUpTo27)
{
    REQUIRE_STRTOLD_REFERENCE();
    std::mt19937_64 random(1);
    for (int n = 0; n < 200000; ++n)
    {
        const int digits = 1 + static_cast<int>(random() % 19);
        ExpectReadsAsStrtold(RandomNumberText(random, digits, -27, 27), n % 2 == 0 ? '.' : ',');
    }
}

TEST(TextToNumber, RoundsCorrectlyBeyond)
{
    REQUIRE_STRTOLD_REFERENCE();
    std::mt19937_64 random(2);
    for (int n = 0; n < 50000; ++n)
    {
        const int digits = 1 + static_cast<int>(random() % 60);
        ExpectReadsAsStrtold(RandomNumberText(random, digits, -4990, 4950), '.');
    }
}

TEST(TextToNumber, RoundsCorrectlyAtEveryPowerOfTen)
{
    REQUIRE_STRTOLD_REFERENCE();
    for (const char *mantissa : {"1", "7", "1234567890123456789", "9999999999999999999", "4503599627370497"})
    {
        for (int power = -4990; power <= 4935; ++power)
        {
            ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(mantissa + ("e" + std::to_string(power)), '.'));
        }
    }
}

TEST(TextToNumber, RoundsTextsOnAndNextToMidpointsAsStrtold)
{
    // Midpoints between two neighbouring extended values, m * 2^exponent with m odd, at any
    // exponent, at the ends of the range and below it (subnormal, m below 2^64), and values
    // themselves (m of 64 bits): their exact digits, the same a hair above and below, cut
    // short where the scaling cuts (19 and 38 digits) and beyond, and followed by random
    // digits, so that the leading digits cannot decide.
    REQUIRE_STRTOLD_REFERENCE();
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> digit('0', '9');
    for (int n = 0; n < 600; ++n)
    {
        const std::uint64_t high = random() | (std::uint64_t{1} << 63);
        calc::TUint128 m = (calc::TUint128{high} << 1) | calc::TUint128{1};
        int exponent = 0;
        switch (n % 6)
        {
        case 0: // anywhere
            exponent = -16446 + static_cast<int>(random() % 32766);
            break;
        case 1: // the bottom of the normal range
            exponent = -16446 + static_cast<int>(random() % 64);
            break;
        case 2: // the top binades
            exponent = 16319 - static_cast<int>(random() % 64);
            break;
        case 3: // subnormal
            m = calc::TUint128{high >> (random() % 64)} | calc::TUint128{1};
            exponent = -16446;
            break;
        case 4: // an extended value
            m = calc::TUint128{high};
            exponent = -16445 + static_cast<int>(random() % 32765);
            break;
        default: // the double range
            exponent = -1140 + static_cast<int>(random() % 2100);
            break;
        }
        const testing_text::TDecimalText digits = testing_text::Expansion(m, exponent);
        const testing_text::TDecimalText lower = testing_text::HairBelow(digits);
        std::string tail;
        for (int k = 0; k < 30; ++k)
        {
            tail += static_cast<char>(digit(random));
        }
        const testing_text::TDecimalText more = testing_text::Followed(digits, tail);
        ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(testing_text::Laid(random, digits), '.'));
        ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(testing_text::Laid(random, lower), '.'));
        ASSERT_NO_FATAL_FAILURE(
            ExpectReadsAsStrtold(testing_text::Laid(random, testing_text::Followed(digits, "0000001")), '.'));
        ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(testing_text::Laid(random, more), '.'));
        for (const std::size_t cut : {19, 20, 38, 39, 40, 60, 200})
        {
            if (cut < digits.digits.size())
            {
                const testing_text::TDecimalText prefix = testing_text::Cut(digits, cut);
                ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(testing_text::Laid(random, prefix), '.'));
                ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(
                    testing_text::Laid(random, testing_text::Followed(prefix, "9999999")), '.'));
                ASSERT_NO_FATAL_FAILURE(
                    ExpectReadsAsStrtold(testing_text::Laid(random, testing_text::Cut(more, cut + 25)), '.'));
            }
        }
    }
}

TEST(TextToNumber, RoundsCorrectlyAtTheEndsOfTheRange)
{
    // Subnormal results, the bottom of the normal range, and the top binades up to and
    // beyond the overflow, from 1 to 60 digits.
    REQUIRE_STRTOLD_REFERENCE();
    std::mt19937_64 random(4);
    for (int n = 0; n < 50000; ++n)
    {
        const auto count = static_cast<std::size_t>(1 + random() % (n % 2 == 0 ? 19 : 60));
        const int leading =
            n % 4 < 2 ? -4952 + static_cast<int>(random() % 55) : 4895 + static_cast<int>(random() % 39);
        const std::string digits = testing_text::SignificantDigits(random, count);
        ASSERT_NO_FATAL_FAILURE(ExpectReadsAsStrtold(
            testing_text::Laid(random, digits, leading - static_cast<int>(count) + 1), '.'));
    }
}

TEST(SeparatorFor, TakesOneUnambiguousPrintableAsciiCharacter)
{
    const struct
    {
        std::string_view regional;
        char separator;
    } cases[] = {
        {",", ','}, {".", '.'}, {"'", '\''}, {"", '.'},  {"0", '.'},  {"9", '.'},  {"+", '.'},
        {"-", '.'}, {"E", '.'}, {"e", '.'},  {" ", '.'}, {"\t", '.'}, {",,", '.'}, {"\xd9\xab", '.'},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(c.regional)));
        EXPECT_EQ(numtext::SeparatorFor(c.regional), c.separator);
    }
}

TEST(TDecimalSeparator, ReadsItsSourceAgainOnRead)
{
    std::string regional = ",";
    numtext::TDecimalSeparator separator([&regional] { return regional; });
    EXPECT_EQ(separator.Value(), ',');
    regional = ".";
    EXPECT_EQ(separator.Value(), ',');
    separator.Read();
    EXPECT_EQ(separator.Value(), '.');
    EXPECT_EQ(numtext::TDecimalSeparator(nullptr).Value(), '.');
}

} // namespace
