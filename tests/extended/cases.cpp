#include "extended/cases.h"

#include "calc/uint128.h"
#include "numtext/numtext.h"
#include "support/decimal_texts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

namespace cases
{
namespace
{

constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
constexpr std::uint64_t kSignificandMask = (std::uint64_t{1} << 53) - 1;

using testing_text::Between;
using testing_text::Digits;

bool Coin(std::mt19937_64 &random)
{
    return (random() & 1U) != 0;
}

// significand * 2^exponent for a significand in [2^52, 2^53); beyond the range of doubles
// the exponent is clamped, below it the value is a subnormal or zero (rounded down).
double Make(bool negative, std::uint64_t significand, int exponent)
{
    int biased = exponent + 52 + 1023;
    std::uint64_t bits = 0;
    if (biased >= 2047)
    {
        biased = 2046;
    }
    if (biased <= 0)
    {
        const int shift = 1 - biased;
        bits = shift < 64 ? significand >> shift : 0;
    }
    else
    {
        bits = (static_cast<std::uint64_t>(biased) << 52) | (significand & (kHidden - 1));
    }
    return std::bit_cast<double>(bits | (negative ? std::uint64_t{1} << 63 : 0));
}

std::uint64_t RandomSignificand(std::mt19937_64 &random)
{
    return (random() & kSignificandMask) | kHidden;
}

// A double of the significand with a random sign and an exponent in [low, high]. Every
// draw from the generator is a statement of its own or an element of a braced list, which
// C++ evaluates in order: the arguments of one call it may evaluate in any order, and
// compilers for different processors do.
double Draw(std::mt19937_64 &random, std::uint64_t significand, int low, int high)
{
    const bool negative = Coin(random);
    const int exponent = Between(random, low, high);
    return Make(negative, significand, exponent);
}

// The same with a random significand.
double Draw(std::mt19937_64 &random, int low, int high)
{
    const std::uint64_t significand = RandomSignificand(random);
    return Draw(random, significand, low, high);
}

// The inverse of an odd number modulo 2^64 (Newton's iteration doubles the correct bits).
std::uint64_t Inverse(std::uint64_t odd)
{
    std::uint64_t x = odd;
    for (int k = 0; k < 5; ++k)
    {
        x *= 2 - odd * x;
    }
    return x;
}

// A small odd number, below 2^13.
std::uint64_t SmallOdd(std::mt19937_64 &random)
{
    return (random() % 4096) * 2 + 1;
}

// A number as users type it: the digits, the point anywhere (or none), maybe a sign.
std::string TypedText(std::mt19937_64 &random, int max_digits)
{
    const int count = Between(random, 1, max_digits);
    std::string text = random() % 8 == 0 ? "-" : "";
    std::string digits = Digits(random, count);
    const int point = Between(random, 0, count + 1); // count + 1: no point
    if (point <= count)
    {
        digits.insert(static_cast<std::size_t>(point), ".");
    }
    return text + digits;
}

double Read(const std::string &text)
{
    return calc::RoundToDouble(numtext::TextToNumber(text, '.'));
}

TPair HalfwayProduct(std::mt19937_64 &random)
{
    const std::uint64_t a = RandomSignificand(random) | 1;
    std::uint64_t b = 0;
    if (Coin(random))
    {
        // a * b = m * 2^52 + e with e small: the product lies within e of m * 2^52, a midpoint
        // between two doubles where m is odd and the product has 106 bits.
        const std::uint64_t e = SmallOdd(random);
        const std::uint64_t low = (Coin(random) ? e : 0 - e) * Inverse(a);
        b = (low & (kHidden - 1)) | kHidden;
    }
    else
    {
        // The lowest 41 or 42 bits of a * b are 2^40 or 2^41 plus a little: the product lies
        // within a hair of a midpoint between two 64-bit values.
        const int k = Coin(random) ? 41 : 42;
        const std::uint64_t mask = (std::uint64_t{1} << k) - 1;
        const std::uint64_t target =
            (std::uint64_t{1} << (k - 1)) + (Coin(random) ? SmallOdd(random) : 0 - SmallOdd(random));
        b = ((target * Inverse(a)) & mask) | (random() & kSignificandMask & ~mask) | kHidden;
    }
    return {Draw(random, a, -300, 300), Draw(random, b, -300, 300)};
}

TPair HalfwayQuotient(std::mt19937_64 &random)
{
    for (;;)
    {
        const std::uint64_t b = RandomSignificand(random) | 1;
        const std::uint64_t e = SmallOdd(random);
        const bool below = Coin(random);
        calc::TUint128 numerator;
        int shift = 0;
        if (Coin(random))
        {
            // a = (m * b + e) / 2^53, m odd in [2^53, 2^54): a / b lies within e / (b 2^53) of
            // m / 2^53, a midpoint between two doubles.
            const std::uint64_t m =
                (((below ? e : 0 - e) * Inverse(b)) & kSignificandMask) | (std::uint64_t{1} << 53);
            numerator = calc::Multiply64(m, b);
            shift = 53;
        }
        else
        {
            // a = (n * b + e) / 2^64, n odd in [2^64, 2^65): a / b lies within e / (b 2^64)
            // of n / 2^64, a midpoint between two 64-bit values.
            const std::uint64_t n = (below ? e : 0 - e) * Inverse(b);
            numerator = calc::Multiply64(n, b) + calc::TUint128(b, 0);
            shift = 64;
        }
        numerator = below ? numerator - calc::TUint128{e} : numerator + calc::TUint128{e};
        const calc::TUint128 a = numerator >> shift;
        if (a.high == 0 && a.low >= kHidden && a.low <= kSignificandMask)
        {
            return {Draw(random, a.low, -300, 300), Draw(random, b, -300, 300)};
        }
    }
}

TPair HalfwaySum(std::mt19937_64 &random)
{
    // The smaller operand is half an ulp of the larger, or a little more or less: the sum
    // lies on or next to a midpoint, with bits beyond the 64 kept.
    const std::uint64_t big = Coin(random) ? RandomSignificand(random) : kHidden;
    const int exponent = Between(random, -900, 900);
    const int j = Between(random, 1, 52);
    std::uint64_t small = kHidden;
    int small_exponent = exponent - 53;
    switch (random() % 3)
    {
    case 0:
        break;
    case 1:
        small = kHidden | (kHidden >> j);
        break;
    default:
        small = kSignificandMask + 1 - (kHidden >> j);
        small_exponent -= 1;
        break;
    }
    const bool negative = Coin(random);
    return {Make(negative, big, exponent), Make(Coin(random) ? negative : !negative, small, small_exponent)};
}

TPair SubnormalPair(calc::TOperation operation, std::mt19937_64 &random)
{
    const auto subnormal = [&]
    {
        return std::bit_cast<double>((random() & 0x800fffffffffffffU) | 1);
    };
    switch (random() % 3)
    {
    case 0:
        return {subnormal(), Draw(random, -112, 8)};
    case 1:
        return {subnormal(), subnormal()};
    default:
        break;
    }
    // Normal operands whose result is subnormal.
    const std::uint64_t a = RandomSignificand(random);
    const std::uint64_t b = RandomSignificand(random);
    switch (operation)
    {
    case calc::opMultiply:
        return {Draw(random, a, -600, -480), Draw(random, b, -600, -480)};
    case calc::opDivide:
        return {Draw(random, a, -1074, -900), Draw(random, b, 50, 200)};
    default:
        // Close values of opposite sign near the least normal: the difference is subnormal.
        return {Make(false, a, -1074), Make(true, a ^ (random() & 0xfff), -1074)};
    }
}

TPair TopPair(calc::TOperation operation, std::mt19937_64 &random)
{
    const std::uint64_t near_max = kSignificandMask - (random() % 4096);
    switch (operation)
    {
    case calc::opMultiply:
        // Close to DBL_MAX times a little more than 1, or two large numbers.
        return Coin(random)
                   ? TPair{Draw(random, near_max, 971, 971), Make(false, kHidden + random() % 8192, -52)}
                   : TPair{Draw(random, 400, 600), Draw(random, 400, 600)};
    case calc::opDivide:
        // Close to DBL_MAX divided by a number in [0.25, 2).
        return {Draw(random, near_max, 971, 971), Draw(random, -54, -52)};
    default:
    {
        const std::uint64_t significand = RandomSignificand(random);
        return {Make(false, near_max, 971), Make(false, significand, Between(random, 900, 971))};
    }
    }
}

TPair FarApartPair(std::mt19937_64 &random)
{
    const int distance = Between(random, 54, 2000);
    const int top = Between(random, -1074 + std::min(distance, 2000), 971);
    const int low = std::max(top - distance, -1074);
    return {Draw(random, top, top), Draw(random, low, low)};
}

std::uint64_t PatternSignificand(std::mt19937_64 &random)
{
    switch (random() % 5)
    {
    case 0:
        return kSignificandMask; // all ones
    case 1:
        return kHidden; // a power of two
    case 2:
        return kHidden | 1; // the lowest bit alone
    case 3:
        return kHidden | (std::uint64_t{1} << (random() % 52)) | (std::uint64_t{1} << (random() % 52));
    default:
        return kHidden | (0x5555555555555555U & (kHidden - 1));
    }
}

std::string MidpointText(std::mt19937_64 &random)
{
    // A midpoint between two doubles or two 64-bit values: an odd significand of 54 or 65
    // bits, times a power of two.
    const std::uint64_t top = random() | (std::uint64_t{1} << 63);
    const calc::TUint128 m =
        Coin(random) ? calc::TUint128{(top >> 10) | 1} : (calc::TUint128{top} << 1) | calc::TUint128{1};
    const int exponent = random() % 16 == 0 ? Between(random, -1100, 1000) : Between(random, -300, 300);
    const testing_text::TDecimalText midpoint = testing_text::Exact(m, exponent);
    // Cut the exact expansion short, or keep it whole (an exact midpoint: a tie), or nudge it.
    const auto keep = static_cast<std::size_t>(Between(random, 17, 40));
    testing_text::TDecimalText text = random() % 4 == 0 ? midpoint : testing_text::Cut(midpoint, keep);
    if (random() % 3 == 0)
    {
        text = testing_text::Followed(text, random() % 2 == 0 ? "0000001" : "9999999");
    }
    return (Coin(random) ? "-" : "") + text.digits + "e" + std::to_string(text.power);
}

std::string EdgeText(std::mt19937_64 &random)
{
    static const std::array<std::string_view, 10> kEdges = {
        "1.18973149535723176502e4932", // the largest extended value
        "1.18973149535723176505e4932", // halfway to the overflow, and beyond
        "1.189731495357231765085759e4932",
        "3.64519953188247460253e-4951", // the least subnormal extended value
        "1.82259976594123730126e-4951", // half of it
        "1.7976931348623157e308",       // DBL_MAX
        "1.7976931348623158e308",       // beyond the double's half ulp: overflows as a double
        "2.4703282292062327e-324",      // half the least subnormal double
        "4.9406564584124654e-324",      // the least subnormal double
        "2.2250738585072011e-308",      // the largest subnormal double
    };
    std::string text(kEdges[random() % kEdges.size()]);
    // Change the last digit by one either way, or add digits.
    const std::size_t e = text.find('e');
    switch (random() % 4)
    {
    case 0:
        text[e - 1] = static_cast<char>(text[e - 1] == '9' ? '8' : text[e - 1] + 1);
        break;
    case 1:
        text[e - 1] = static_cast<char>(text[e - 1] == '0' ? '1' : text[e - 1] - 1);
        break;
    case 2:
        text.insert(e, Digits(random, Between(random, 1, 30)));
        break;
    default:
        break;
    }
    return text;
}

std::string RejectedText(std::mt19937_64 &random)
{
    static const std::array<std::string_view, 12> kBreakers = {
        "x", " 1", "--", "+-", "\t", "e5000", ".", "e", ",", "E+-", "\xef\xbc\x91", "0x"};
    std::string text = TypedText(random, 10);
    const std::string_view breaker = kBreakers[random() % kBreakers.size()];
    text.insert(static_cast<std::size_t>(Between(random, 0, static_cast<int>(text.size()))), breaker);
    return text;
}

} // namespace

char Symbol(calc::TOperation operation)
{
    switch (operation)
    {
    case calc::opAdd:
        return '+';
    case calc::opSubtract:
        return '-';
    case calc::opMultiply:
        return '*';
    case calc::opDivide:
        return '/';
    case calc::opNone:
        break;
    }
    return ' ';
}

std::string_view Name(TPairKind kind)
{
    switch (kind)
    {
    case TPairKind::kRandom:
        return "random";
    case TPairKind::kTyped:
        return "typed";
    case TPairKind::kHalfway:
        return "halfway";
    case TPairKind::kSubnormal:
        return "subnormal";
    case TPairKind::kTop:
        return "top";
    case TPairKind::kFarApart:
        return "far_apart";
    case TPairKind::kPatterns:
        break;
    }
    return "patterns";
}

std::string_view Name(TTextKind kind)
{
    switch (kind)
    {
    case TTextKind::kTyped:
        return "typed";
    case TTextKind::kWritten:
        return "written";
    case TTextKind::kWide:
        return "wide";
    case TTextKind::kLong:
        return "long";
    case TTextKind::kMidpoint:
        return "midpoint";
    case TTextKind::kEdge:
        return "edge";
    case TTextKind::kRejected:
        break;
    }
    return "rejected";
}

TPair MakePair(TPairKind kind, calc::TOperation operation, std::mt19937_64 &random)
{
    switch (kind)
    {
    case TPairKind::kRandom:
        for (;;)
        {
            const double a = std::bit_cast<double>(random());
            const double b = std::bit_cast<double>(random());
            if (((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) != 0x7ff &&
                ((std::bit_cast<std::uint64_t>(b) >> 52) & 0x7ff) != 0x7ff)
            {
                return {a, b};
            }
        }
    case TPairKind::kTyped:
        return {Read(TypedText(random, 8)), Read(TypedText(random, 8))};
    case TPairKind::kHalfway:
        switch (operation)
        {
        case calc::opMultiply:
            return HalfwayProduct(random);
        case calc::opDivide:
            return HalfwayQuotient(random);
        default:
            return HalfwaySum(random);
        }
    case TPairKind::kSubnormal:
        return SubnormalPair(operation, random);
    case TPairKind::kTop:
        return TopPair(operation, random);
    case TPairKind::kFarApart:
        return FarApartPair(random);
    case TPairKind::kPatterns:
        break;
    }
    const int exponent = random() % 4 == 0 ? Between(random, -1074, 971) : Between(random, -90, 0);
    const std::uint64_t a = PatternSignificand(random);
    const std::uint64_t b = PatternSignificand(random);
    return {Draw(random, a, exponent, exponent), Draw(random, b, exponent - 70, exponent + 70)};
}

std::string MakeText(TTextKind kind, std::mt19937_64 &random)
{
    switch (kind)
    {
    case TTextKind::kTyped:
        return TypedText(random, 15);
    case TTextKind::kWritten:
        return numtext::NumberToText(
            calc::ExtendedFromDouble(MakePair(TPairKind::kRandom, calc::opAdd, random).a), '.');
    case TTextKind::kWide:
    {
        const std::string number = TypedText(random, 19);
        return number + "e" + std::to_string(Between(random, -340, 310));
    }
    case TTextKind::kLong:
    {
        const std::string number = TypedText(random, 40);
        const std::string more = Digits(random, 20);
        return number + more + "e" + std::to_string(Between(random, -4990, 4950));
    }
    case TTextKind::kMidpoint:
        return MidpointText(random);
    case TTextKind::kEdge:
        return EdgeText(random);
    case TTextKind::kRejected:
        break;
    }
    return RejectedText(random);
}

calc::TExtended MakeWritten(std::mt19937_64 &random)
{
    switch (random() % 4)
    {
    case 0:
        return calc::ExtendedFromDouble(MakePair(TPairKind::kRandom, calc::opAdd, random).a);
    case 1:
        return calc::ExtendedFromDouble(Read(TypedText(random, 12)));
    case 2:
    {
        // 15 digits, then digits next to the half of the 16th, at any exponent of a double.
        static const std::array<std::string_view, 4> kTails = {"4999", "5", "5001", "49999999"};
        const std::string digits = std::to_string(100000000000000 + random() % 900000000000000);
        const std::string_view tail = kTails[random() % kTails.size()];
        const std::string text =
            digits + std::string(tail) + "e" + std::to_string(Between(random, -330, 290));
        return calc::ExtendedFromDouble(Read(text));
    }
    default:
        return {random() | calc::TExtended::kLeadingBit,
                static_cast<std::uint16_t>((1 + random() % 32766) | ((random() % 2) << 15))};
    }
}

} // namespace cases
