#include "numtext/numtext.h"

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/rounding.h"

#include "big_integer.h"
#include "digit_scanning.h"
#include "midpoint_comparison.h"
#include "scaling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

// How a text becomes the nearest extended value, in four stages:
//
//   1. Parse: the grammar (numtext.h) reads the sign, the digits and the power of ten of the
//      last of them, x = digits * 10^power, and the first 19 digits as one integer on the way.
//   2. The short route: up to 19 digits and a power from -27 to 27 are one exact product or
//      quotient with 5^|power| (10^power = 5^power * 2^power) and one rounding. Typed numbers
//      end here.
//   3. The 128-bit scaling: otherwise the leading 19 digits (a 64-bit integer) or 38 digits
//      (128 bits) times 10^power as 192 bits from below, from a 128-bit power of ten: within
//      2^-60 of a unit in the last place, which decides the rounding unless x lies that close
//      to a midpoint between two neighbouring extended values. Subnormal results round at
//      their own place, the subnormal grid 2^-16445, and results in the top binade may round
//      up to an overflow, both with the same bound. For more than 38 digits, the leading 38
//      digits w and w + 1 bracket x, and the step from w to w + 1 is below 2^-58 of a unit in
//      the last place: w's scaled value decides x too, unless it lies within 2^-57 of a unit
//      below a midpoint.
//   4. The exact comparison: what 3 leaves undecided (about 2^-60 of random texts, and texts
//      built to sit on or next to a midpoint) is decided by x against the one midpoint m that
//      3 narrowed it down to, comparing the digits with m's decimal expansion, 19 digits at a
//      time, in big integers. No division: m is an odd number times a power of two, so its
//      digits come from multiplications by powers of five, of which only the first is large
//      (one tabled power of five times a short factor).
//
// The rounding itself is calc's (calc/rounding.h): each stage ends in a cut on the extended
// grid, which calc::RoundToExtended rounds and packs. The stages' files: the digits
// digit_scanning.h, 3 scaling.h, 4 midpoint_comparison.h; here are 1, 2 and their order.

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
using detail::SkipZeros;
using detail::TDecimal;
using detail::TDigits;
using detail::TRounding;

// With its power of two, 10^p for p up to 27 is exact in 64 bits (5^27 < 2^63).
constexpr int kMaxExactPower = detail::kMaxFivePower64;
constexpr const auto &kPowersOfFive = detail::kSmallPowersOfFive;

// Decimal exponents (of the leading digit) beyond which the value surely lies beyond the
// extended range (10^4933 > 1.19e4932) or surely rounds to zero (10^-4951 is below half the
// least subnormal, 2^-16446 = 1.82e-4951). Between the two, the rounding decides.
constexpr std::int64_t kSurelyTooLarge = 4932;
constexpr std::int64_t kSurelyZero = -4952;

[[noreturn]] void Reject(std::string_view text)
{
    throw calc::EConvertError::NotANumber(text);
}

const char *SkipBlanks(const char *p, const char *end)
{
    while (p != end && *p == ' ')
    {
        ++p;
    }
    return p;
}

// ---- 1. Parse ---------------------------------------------------------------------------

// The text as the grammar reads it, or nothing for a text that it rejects. The digits start
// at the first that is not 0: the integer's leading zeros are skipped, and the fraction's
// too where the integer has no other digit; they count only in the power.
std::optional<TDecimal> Parse(std::string_view text, char separator)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *p = SkipBlanks(begin, end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }

    // The digits, accumulated as one integer on the way: exact while there are at most 19
    // of them (10^19 < 2^64); beyond, the integer is not used.
    std::uint64_t mantissa = 0;
    const char *const integer_begin = p;
    const char *const significant = SkipZeros(p, end);
    p = ReadDigits(significant, end, mantissa);
    const std::string_view integer(significant, static_cast<std::size_t>(p - significant));
    const bool has_integer = p != integer_begin;
    std::string_view fraction;
    std::int64_t fraction_digits = 0;
    if (p != end && *p == separator)
    {
        const char *const fraction_begin = ++p;
        const char *const first = integer.empty() ? SkipZeros(p, end) : p;
        p = ReadDigits(first, end, mantissa);
        fraction = std::string_view(first, static_cast<std::size_t>(p - first));
        fraction_digits = p - fraction_begin;
    }
    else if (!has_integer)
    {
        return std::nullopt; // neither a digit nor the separator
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
        while (exponent < kExponentCap && p != end && IsDigit(*p))
        {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (exponent_negative)
        {
            exponent = -exponent;
        }
    }

    if (SkipBlanks(p, end) != end)
    {
        return std::nullopt; // a byte left over
    }
    // A zero's power is 0, whatever its exponent, so that the short route takes it.
    const TDigits digits(integer, fraction);
    const std::int64_t power = digits.size() == 0 ? 0 : exponent - fraction_digits;
    return TDecimal{negative, digits, digits.size(), power, mantissa};
}

// Takes the trailing zeros of more than 19 digits into the power, and makes the mantissa where
// no more than 19 digits are left. Out of line, so that reading a short text does not pay
// for the registers of this route; in place, as a copy of the decimal that the parse has just
// written would wait for its stores.
[[gnu::noinline]] void DropTrailingZeros(TDecimal &decimal)
{
    const std::size_t zeros = decimal.digits.TrailingZeros();
    decimal.count -= zeros;
    decimal.power += static_cast<std::int64_t>(zeros);
    if (decimal.count <= kChunkDigits)
    {
        decimal.mantissa = decimal.digits.Chunk(0, decimal.count);
    }
}

// ---- 2. The short route -----------------------------------------------------------------

// Whether the short route reads a decimal: a zero, or up to 19 digits times 10^power with
// |power| <= 27.
bool IsShort(const TDecimal &decimal)
{
    return decimal.count <= kChunkDigits && decimal.power >= -kMaxExactPower &&
           decimal.power <= kMaxExactPower;
}

// mantissa * 10^power for a non-zero mantissa of up to 19 digits and |power| <= 27, rounded
// once from its exact value, which lies well inside the normal range.
calc::TExtended ReadExactly(bool negative, std::uint64_t mantissa, int power)
{
    if (power >= 0)
    {
        // mantissa * 5^power * 2^power: below 2^127, exact.
        return calc::RoundToExtended(
            negative,
            calc::CutTo64Bits(calc::Multiply64(mantissa, kPowersOfFive[static_cast<std::size_t>(power)]),
                              power, false));
    }
    // mantissa / 5^q * 2^-q with the mantissa shifted to its top bit and 64 places more:
    // a quotient of at least 65 bits (5^q < 2^63), the remainder as the sticky fraction.
    const int shift = std::countl_zero(mantissa);
    std::uint64_t remainder = 0;
    const calc::TUint128 quotient =
        calc::DivideBy64({mantissa << shift, 0}, kPowersOfFive[static_cast<std::size_t>(-power)], remainder);
    return calc::RoundToExtended(negative, calc::CutTo64Bits(quotient, power - shift - 64, remainder != 0));
}

calc::TExtended ReadShort(const TDecimal &decimal)
{
    return decimal.count == 0
               ? calc::TExtended::Zero(decimal.negative)
               : ReadExactly(decimal.negative, decimal.mantissa, static_cast<int>(decimal.power));
}

// ---- 3. The 128-bit scaling -------------------------------------------------------------

// The scaled value of x's leading digits, cut on the extended grid: all of up to 19 digits,
// or the leading 38 as w with the power that goes with them.
TRounding ScaleLeadingDigits(const TDecimal &decimal)
{
    if (decimal.count <= kChunkDigits)
    {
        // Beyond +-27 no mantissa times 10^power is a midpoint or an extended value: 5^28 >
        // 2^65 and 5^28 does not divide a 64-bit mantissa. So the scaled value is never on
        // the midpoint itself.
        return Round(Scale(decimal.mantissa, static_cast<int>(decimal.power)), kMargin);
    }
    const std::size_t taken = std::min(decimal.count, kWideDigits);
    const std::uint64_t high = decimal.digits.Chunk(0, kChunkDigits);
    const std::uint64_t low = decimal.digits.Chunk(kChunkDigits, taken - kChunkDigits);
    const calc::TUint128 w =
        calc::Multiply64(high, kSmallPowersOfTen[taken - kChunkDigits]) + calc::TUint128{low};
    const auto power = static_cast<int>(decimal.power + static_cast<std::int64_t>(decimal.count - taken));

    // When digits were cut (the last of them not 0), w < x < w + 1 (times 10^power): x lies
    // above w's scaled value, as w's exact value does, by less than the step to w + 1 more.
    // That step is the exact value over w, below 2^192 / 10^37 < 2^70 units of the rest: so
    // x rounds as w does unless w's rest lies within 2^68 + 2^70 < 2^71 below one half. Up
    // is up for both: the next midpoint lies a whole unit further.
    static_assert(calc::Multiply64(kSmallPowersOfTen[19], kSmallPowersOfTen[18]) > calc::TUint128{1} << 122,
                  "10^37 > 2^122, so that 2^192 / 10^37 < 2^70");
    return Round(Scale(w, power), taken < decimal.count ? kCutMargin : kMargin);
}

// 3. The 128-bit scaling, and 4. the exact comparison where it does not decide. Out of line,
// so that reading a short text does not pay for the registers of these stages.
[[gnu::noinline]] calc::TExtended ReadScaled(const TDecimal &decimal)
{
    TRounding rounding = ScaleLeadingDigits(decimal);
    if (!rounding.decided)
    {
        rounding.cut.fraction = calc::FractionAgainstHalf(
            CompareWithMidpoint(decimal, rounding.cut.significand, rounding.cut.exponent));
    }
    return calc::RoundToExtended(decimal.negative, rounding.cut);
}

} // namespace

calc::TExtended TextToNumber(std::string_view text, char separator)
{
    // 1. Parse.
    std::optional<TDecimal> parsed = Parse(text, separator);
    if (!parsed)
    {
        Reject(text);
    }

    // 2. The short route, where a zero ends too.
    if (IsShort(*parsed))
    {
        return ReadShort(*parsed);
    }
    TDecimal &decimal = *parsed;
    if (decimal.count > kChunkDigits)
    {
        DropTrailingZeros(decimal);
    }

    // Far enough beyond either end of the range, no scaling is needed to know.
    const std::int64_t leading = decimal.power + static_cast<std::int64_t>(decimal.count) - 1;
    if (leading > kSurelyTooLarge)
    {
        Reject(text);
    }
    if (leading < kSurelyZero)
    {
        return calc::TExtended::Zero(decimal.negative);
    }

    // 3. The 128-bit scaling, and 4. the exact comparison where it does not decide.
    const calc::TExtended value = ReadScaled(decimal);
    if (!value.IsFinite())
    {
        Reject(text); // beyond the extended range
    }
    return value;
}

} // namespace numtext
