#include "numtext/numtext.h"

#include "calc/errors.h"

#include "big_integer.h"
#include "digit_scanning.h"
#include "midpoint_comparison.h"
#include "scaling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

// How a decimal becomes the nearest extended value, x = digits * 10^power:
//
//   1. Up to 19 digits and a power from -27 to 27: one exact product or quotient with
//      5^|power| (10^power = 5^power * 2^power) and one rounding. Typed numbers end here.
//   2. Otherwise the leading 19 digits (a 64-bit integer) or 38 digits (128 bits) times
//      10^power as 192 bits from below, from a 128-bit power of ten: within 2^-60 of a unit
//      in the last place, which decides the rounding unless x lies that close to a midpoint
//      between two neighbouring extended values. Subnormal results round at their own
//      place, the subnormal grid 2^-16445, and results in the top binade may round up to
//      an overflow, both with the same bound. For more than 38 digits, the leading 38
//      digits w and w + 1 bracket x, and the step from w to w + 1 is below 2^-58 of a unit
//      in the last place: w's scaled value decides x too, unless it lies within 2^-57 of
//      a unit below a midpoint.
//   3. What 2 leaves undecided (about 2^-60 of random texts, and texts built to sit on or
//      next to a midpoint) is decided exactly: x against the one midpoint m that 2 narrowed
//      it down to, comparing the digits with m's decimal expansion, 19 digits at a time,
//      in big integers. No division: m is an odd number times a power of two, so its
//      digits come from multiplications by powers of five, of which only the first is
//      large (one tabled power of five times a short factor).
//
// The stages have files of their own: reading the digits digit_scanning.h, 2 scaling.h, 3
// midpoint_comparison.h. Here are the grammar, 1, and the routes that lead a text through them.

namespace numtext
{
namespace
{

using detail::CompareWithMidpoint;
using detail::IsDigit;
using detail::kChunkDigits;
using detail::kCutMargin;
using detail::kMargin;
using detail::kSmallPowersOfTen;
using detail::kWideDigits;
using detail::ReadDigits;
using detail::Round;
using detail::Scale;
using detail::Significant;
using detail::TDecimal;
using detail::TDirection;
using detail::TRounding;

[[noreturn]] void Reject(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 48);
    message += '\'';
    message += text;
    message += "' は浮動小数点数ではありません";
    throw calc::EConvertError(message);
}

// With its power of two, 10^p for p up to 27 is exact in 64 bits (5^27 < 2^63).
constexpr int kMaxExactPower = detail::kMaxFivePower64;
constexpr const auto &kPowersOfFive = detail::kSmallPowersOfFive;

// Decimal exponents (of the leading digit) beyond which the value surely lies beyond the
// extended range (10^4933 > 1.19e4932) or surely rounds to zero (10^-4951 is below half the
// least subnormal, 2^-16446 = 1.82e-4951). Between the two, the rounding decides.
constexpr std::int64_t kSurelyTooLarge = 4932;
constexpr std::int64_t kSurelyZero = -4952;

// below (+ 1 when `up`) * 2^exponent as an extended value, the end of a rounding that the
// scaled value or the exact comparison decided: `below` is the value rounded down, a
// subnormal's below 2^63 (then the exponent is the least), and one more may carry.
calc::TExtended Rounded(bool negative, std::uint64_t below, int exponent, bool up)
{
    std::uint64_t significand = below;
    if (up && ++significand == 0)
    {
        // A carry out of the significand makes it 2^63, one place up; a subnormal's carry
        // into 2^63 is the least normal value, and a carry past the largest an infinity.
        significand = calc::TExtended::kLeadingBit;
        ++exponent;
    }
    return calc::TExtended::Pack(negative, significand, exponent);
}

// (magnitude + f) * 2^exponent rounded to the nearest extended value, ties to even, for a
// non-zero magnitude whose value lies well inside the normal range (that of up to 19 digits
// times 10^p, |p| <= 27); f is 0, or with `sticky` a fraction strictly between 0 and 1 of the
// magnitude's last unit, which then has at least 65 bits. The same bits as
// calc::RoundToExtended, on a fast path of its own: typed numbers end here, and with the
// general rounding (its clamp to the subnormal grid, its shifts of any width, a call into
// calc) numtext_bench read a typed text in 11.5 ns against 8.8, and a text that the
// calculator shows in 24.8 against 21.9.
calc::TExtended RoundNormal(bool negative, const calc::TUint128 &magnitude, int exponent, bool sticky)
{
    if (magnitude.high == 0)
    {
        // At most 64 bits: exact.
        const int shift = std::countl_zero(magnitude.low);
        return calc::TExtended::PackNormal(negative, magnitude.low << shift, exponent - shift);
    }
    // The leading 64 bits and the 64 under them, against one half.
    const int shift = std::countl_zero(magnitude.high);
    const calc::TUint128 normalised = magnitude << shift;
    const std::uint64_t significand = normalised.high;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t rest = normalised.low;
    // Up above one half, and at one half when the sticky fraction makes it more or the
    // significand is odd (ties to even).
    const bool up = rest > kHalf || (rest == kHalf && (sticky || (significand & 1U) != 0));
    return Rounded(negative, significand, exponent + 64 - shift, up);
}

// The rounding of a scaled value that did not decide, decided by x against the midpoint
// above `below`: -1, 0 or 1 as x lies below, on or above it.
calc::TExtended Decide(bool negative, const TRounding &rounding, int versus)
{
    const bool up = versus > 0 || (versus == 0 && (rounding.below & 1U) != 0);
    return Rounded(negative, rounding.below, rounding.exponent, up);
}

calc::TExtended RoundExactly(const TDecimal &decimal, const TRounding &rounding)
{
    return Decide(decimal.negative, rounding,
                  CompareWithMidpoint(decimal, rounding.below, rounding.exponent));
}

// ---- The routes ---------------------------------------------------------------------------

// More than 19 significant digits (decimal.count > 19).
calc::TExtended ScaleLong(const TDecimal &decimal)
{
    const std::int64_t leading = decimal.power + static_cast<std::int64_t>(decimal.count) - 1;
    if (leading > kSurelyTooLarge)
    {
        return calc::TExtended::Infinity(decimal.negative);
    }
    if (leading < kSurelyZero)
    {
        return calc::TExtended::Zero(decimal.negative);
    }
    // The leading 38 digits (or all) as w, and the power that goes with them.
    const std::size_t taken = std::min(decimal.count, kWideDigits);
    const std::uint64_t high = decimal.digits.Chunk(decimal.first, kChunkDigits);
    const std::uint64_t low = decimal.digits.Chunk(decimal.first + kChunkDigits, taken - kChunkDigits);
    const calc::TUint128 w =
        calc::Multiply64(high, kSmallPowersOfTen[taken - kChunkDigits]) + calc::TUint128{low};
    const int power = static_cast<int>(leading - static_cast<std::int64_t>(taken - 1));

    // When digits were cut (the last of them not 0), w < x < w + 1 (times 10^power): x lies
    // above w's scaled value, as w's exact value does, by less than the step to w + 1 more.
    // That step is the exact value over w, below 2^192 / 10^37 < 2^70 units of the rest: so
    // x rounds as w does unless w's rest lies within 2^68 + 2^70 < 2^71 below one half. Up
    // is up for both: the next midpoint lies a whole unit further.
    static_assert(calc::Multiply64(kSmallPowersOfTen[19], kSmallPowersOfTen[18]) > calc::TUint128{1} << 122,
                  "10^37 > 2^122, so that 2^192 / 10^37 < 2^70");
    const bool cut = taken < decimal.count;
    const TRounding rounding = Round(Scale(w, power), cut ? kCutMargin : kMargin);
    if (rounding.direction == TDirection::kUndecided)
    {
        // x lies within 10^-37 of itself above w: the midpoint next to w's place is x's.
        return RoundExactly(decimal, rounding);
    }
    return Rounded(decimal.negative, rounding.below, rounding.exponent,
                   rounding.direction == TDirection::kUp);
}

// Up to 19 digits as one integer, mantissa * 10^power, mantissa not 0.
calc::TExtended ScaleShort(bool negative, std::uint64_t mantissa, std::int64_t power)
{
    if (power >= 0 && power <= kMaxExactPower)
    {
        // mantissa * 5^power * 2^power: below 2^127, exact, and rounded once.
        return RoundNormal(negative,
                           calc::Multiply64(mantissa, kPowersOfFive[static_cast<std::size_t>(power)]),
                           static_cast<int>(power), false);
    }
    if (power < 0 && power >= -kMaxExactPower)
    {
        // mantissa / 5^q * 2^-q with the mantissa shifted to its top bit and 64 places more:
        // a quotient of at least 65 bits (5^q < 2^63), the remainder as the sticky fraction.
        const int shift = std::countl_zero(mantissa);
        std::uint64_t remainder = 0;
        const calc::TUint128 quotient = calc::DivideBy64(
            {mantissa << shift, 0}, kPowersOfFive[static_cast<std::size_t>(-power)], remainder);
        return RoundNormal(negative, quotient, static_cast<int>(power) - shift - 64, remainder != 0);
    }
    // The leading digit's exponent lies in [power, power + 18]; the scaling's rounding
    // finds an overflow or a zero inside the margins.
    if (power > kSurelyTooLarge)
    {
        return calc::TExtended::Infinity(negative);
    }
    if (power + 18 < kSurelyZero)
    {
        return calc::TExtended::Zero(negative);
    }
    // Beyond +-27 no mantissa times 10^power is a midpoint or an extended value: 5^28 >
    // 2^65 and 5^28 does not divide a 64-bit mantissa. So the scaled value is never on the
    // midpoint itself.
    const TRounding rounding = Round(Scale(mantissa, static_cast<int>(power)), kMargin);
    if (rounding.direction != TDirection::kUndecided)
    {
        return Rounded(negative, rounding.below, rounding.exponent, rounding.direction == TDirection::kUp);
    }
    return Decide(negative, rounding,
                  CompareWithMidpoint(mantissa, power, rounding.below, rounding.exponent));
}

// More than 19 digits, leading and trailing zeros among them. Out of line, so that reading
// a short text does not pay for the registers of this route.
[[gnu::noinline]] calc::TExtended ScaleDigits(bool negative, std::string_view integer,
                                              std::string_view fraction, std::int64_t exponent)
{
    // Leading zeros do not count, and trailing zeros move into the power.
    const TDecimal decimal = Significant(negative, integer, fraction, exponent);
    if (decimal.count == 0)
    {
        return calc::TExtended::Zero(negative);
    }
    if (decimal.count <= kChunkDigits)
    {
        return ScaleShort(negative, decimal.digits.Chunk(decimal.first, decimal.count), decimal.power);
    }
    return ScaleLong(decimal);
}

} // namespace

calc::TExtended TextToNumber(std::string_view text, char separator)
{
    const char *p = text.data();
    const char *const end = p + text.size();

    while (p != end && *p == ' ')
    {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }

    // The digits, accumulated as one integer on the way: exact while there are at most 19
    // of them (10^19 < 2^64), leading zeros included; beyond, the integer is not used.
    std::uint64_t mantissa = 0;
    const char *const integer_begin = p;
    p = ReadDigits(p, end, mantissa);
    const char *const integer_end = p;
    const char *fraction_begin = p;
    bool has_separator = false;
    if (p != end && *p == separator)
    {
        has_separator = true;
        fraction_begin = ++p;
        p = ReadDigits(p, end, mantissa);
    }
    const char *const fraction_end = p;
    if (integer_end == integer_begin && !has_separator)
    {
        Reject(text);
    }

    std::int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e'))
    {
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == '+' || *p == '-'))
        {
            exponent_negative = *p == '-';
            ++p;
        }
        // The digit that brings the exponent to 500 or more is the last one read; any
        // digit after it is left over and rejects the text ("1e5000").
        while (exponent < 500 && p != end && IsDigit(*p))
        {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (exponent_negative)
        {
            exponent = -exponent;
        }
    }

    while (p != end && *p == ' ')
    {
        ++p;
    }
    if (p != end)
    {
        Reject(text);
    }

    const std::string_view integer(integer_begin, static_cast<std::size_t>(integer_end - integer_begin));
    const std::string_view fraction(fraction_begin, static_cast<std::size_t>(fraction_end - fraction_begin));
    calc::TExtended value;
    if (integer.size() + fraction.size() <= kChunkDigits)
    {
        if (mantissa == 0)
        {
            return calc::TExtended::Zero(negative);
        }
        value = ScaleShort(negative, mantissa, exponent - static_cast<std::int64_t>(fraction.size()));
    }
    else
    {
        value = ScaleDigits(negative, integer, fraction, exponent);
    }
    if (!value.IsFinite())
    {
        Reject(text); // beyond the extended range
    }
    return value;
}

} // namespace numtext
