// Reading a display text as a number: the grammar, the values, the rejection and its message.

#include "numtext/numtext.h"

#include "calc/errors.h"
#include "extended_text.h"
#include "strtold_reference.h"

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

using numtext::TextToExtended;
using testing_text::Hex;

// The extended value read, as hex-float text (extended_text.h).
std::string Read(std::string_view text, char separator)
{
    return Hex(TextToExtended(text, separator));
}

std::string Message(std::string_view text)
{
    return "'" + std::string(text) + "' は浮動小数点数ではありません";
}

// The message of the EConvertError that reading `text` throws, or "accepted".
std::string Rejection(std::string_view text, char separator)
{
    try
    {
        (void)TextToExtended(text, separator);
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
    EXPECT_EQ(Rejection("1.5", ','), Message("1.5"));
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
        EXPECT_EQ(Rejection(text, '.'), Message(text));
    }
}

TEST(TextToNumber, MessageKeepsTheWholeTextUntrimmed)
{
    EXPECT_EQ(Rejection(" 1x ", '.'), "' 1x ' は浮動小数点数ではありません");
    EXPECT_EQ(Rejection("abc", '.'), "'abc' は浮動小数点数ではありません");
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
    EXPECT_EQ(Rejection(text, '.'), Message(text));

    // Digits all the way, but one blank too many in the middle.
    std::string digits(1 << 20, '7');
    digits[1000] = ' ';
    EXPECT_EQ(Rejection(digits, '.'), Message(digits));
}

TEST(TextToNumber, ReadsAMegabyteOfDigits)
{
    // 0.111...1 with a million ones lies within 10^-1000000 of 1/9, far closer than any
    // midpoint between extended values, so it rounds as 1/9 does.
    const std::string ones = "0." + std::string((1 << 20) - 2, '1');
    EXPECT_EQ(Read(ones, '.'), "0xe.38e38e38e38e38ep-7"); // 1/9
    // So many integer digits are beyond the range; as many fraction digits are zero.
    EXPECT_EQ(Rejection("1" + std::string(1 << 20, '0'), '.'), Message("1" + std::string(1 << 20, '0')));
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
    const calc::TExtended extended = TextToExtended("535.707976372009", '.');
    EXPECT_EQ(Hex(extended), "0x8.5ed4f7c2107a4p+6");
    EXPECT_EQ(calc::RoundToDouble(extended), 0x1.0bda9ef8420f4p+9);
    EXPECT_EQ(std::strtod("535.707976372009", nullptr), 0x1.0bda9ef8420f5p+9);
}

// A random text with the given number of digits and the exponent in [min_exponent,
// max_exponent], laid out with sign, integer and fraction digits and an exponent.
std::string RandomNumberText(std::mt19937_64 &random, int digits, int min_exponent, int max_exponent)
{
    std::uniform_int_distribution<int> digit('0', '9');
    std::uniform_int_distribution<int> split(0, digits);
    std::uniform_int_distribution<int> exponent(min_exponent, max_exponent);
    std::string text;
    text += "  +-"[random() % 4];
    const int integer_digits = split(random);
    for (int k = 0; k < digits; ++k)
    {
        if (k == integer_digits)
        {
            text += '.';
        }
        text += static_cast<char>(digit(random));
    }
    text += 'e';
    text += std::to_string(exponent(random));
    return text;
}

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
        ASSERT_EQ(Rejection(local, separator), Message(local));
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
    GTEST_SKIP()                                                                                             \
        << "no strtold reference where long double holds no extended value; tests/golden checks reading"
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
