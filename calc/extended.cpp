#include "calc/extended.h"

#include "double_format.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace calc
{
namespace
{

using detail::kDoubleFractionBits;
using detail::kDoubleLastBitBias;
using detail::kDoubleMaxBiasedExponent;
using detail::kDoubleMinExponent;
using detail::kDoublePrecision;
using detail::kDoubleSignBit;

// A rounded magnitude, significand * 2^exponent: the significand below 2^precision, and at
// or above 2^(precision - 1) unless the exponent is the least one (a subnormal, or zero).
struct TRounded
{
    std::uint64_t significand;
    int exponent;
};

// (magnitude + f) * 2^exponent (see RoundToExtended for f and `sticky`) rounded to
// `precision` bits, at most 64, to nearest with ties to even, the last bit's exponent at
// least `min_exponent`. The magnitude is not zero.
TRounded RoundToPrecision(const TUint128 &magnitude, int exponent, bool sticky, int precision,
                          int min_exponent)
{
    const int leading = exponent + 127 - CountLeadingZeros(magnitude); // exponent of the leading bit
    const int last = std::max(leading - (precision - 1), min_exponent);
    const int shift = last - exponent; // the bits that the rounding drops
    if (shift <= 0)
    {
        // Nothing to drop: the magnitude fits the precision at its own place or below it.
        return {(magnitude << -shift).low, last};
    }
    if (shift > 128)
    {
        return {0, last}; // below half a unit of the last place: rounds to zero
    }

    // The dropped bits against one half of the last place kept.
    const TUint128 kept = shift == 128 ? TUint128{} : magnitude >> shift;
    const TUint128 dropped = shift == 128 ? magnitude : magnitude - (kept << shift);
    const TUint128 half = TUint128{1} << (shift - 1);
    std::uint64_t significand = kept.low;
    const bool up = dropped > half || (dropped == half && (sticky || (significand & 1U) != 0));
    if (!up)
    {
        return {significand, last};
    }
    // Rounding up may carry into a new leading bit: 2^precision is 2^(precision - 1) one
    // place up. (A subnormal that carries to 2^(precision - 1) becomes the least normal.)
    const std::uint64_t all_ones = precision == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << precision) - 1;
    if (significand == all_ones)
    {
        return {std::uint64_t{1} << (precision - 1), last + 1};
    }
    return {significand + 1, last};
}

} // namespace

TExtended ExtendedFromDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kDoubleSignBit) != 0;
    if (detail::BiasedExponent(bits) == kDoubleMaxBiasedExponent)
    {
        // An infinity or a NaN keeps its fraction under the explicit leading bit.
        return {TExtended::kLeadingBit | ((bits & detail::kDoubleFractionMask) << (64 - kDoublePrecision)),
                TExtended::SignAndExponent(negative, TExtended::kMaxBiasedExponent)};
    }
    if ((bits & ~kDoubleSignBit) == 0)
    {
        return TExtended::Zero(negative);
    }
    // 53 bits up to bit 63: a double's subnormals are normal extended values.
    const detail::TDoubleParts parts = detail::Split(value);
    constexpr int kShift = 64 - kDoublePrecision;
    return TExtended::Pack(negative, parts.significand << kShift, parts.exponent - kShift);
}

TExtended RoundToExtended(bool negative, TUint128 magnitude, int exponent, bool sticky)
{
    if (magnitude == TUint128{})
    {
        return TExtended::Zero(negative);
    }
    // Rounded, the significand is a subnormal's (the exponent the least) or a normal
    // value's, or carried past the largest finite value into an infinity.
    const TRounded rounded = RoundToPrecision(magnitude, exponent, sticky, 64, TExtended::kMinExponent);
    return TExtended::Pack(negative, rounded.significand, rounded.exponent);
}

double RoundToDouble(TExtended value)
{
    const std::uint64_t sign = value.Negative() ? kDoubleSignBit : 0;
    if (value.IsNaN())
    {
        return value.Negative() ? -std::numeric_limits<double>::quiet_NaN()
                                : std::numeric_limits<double>::quiet_NaN();
    }
    std::uint64_t bits = sign;
    if (!value.IsFinite())
    {
        bits |= std::uint64_t{kDoubleMaxBiasedExponent} << kDoubleFractionBits;
    }
    else if (!value.IsZero())
    {
        const TRounded rounded = RoundToPrecision(TUint128{value.significand}, value.Exponent(), false,
                                                  kDoublePrecision, kDoubleMinExponent);
        const std::uint64_t leading = std::uint64_t{1} << (kDoublePrecision - 1);
        if (rounded.significand < leading)
        {
            bits |= rounded.significand; // a subnormal, or zero
        }
        else
        {
            // Past the largest double the rounded value is an infinity: the store's overflow.
            const int biased = std::min(rounded.exponent + kDoubleLastBitBias, kDoubleMaxBiasedExponent);
            const std::uint64_t fraction =
                biased == kDoubleMaxBiasedExponent ? 0 : rounded.significand - leading;
            bits |= (static_cast<std::uint64_t>(biased) << kDoubleFractionBits) | fraction;
        }
    }
    return std::bit_cast<double>(bits);
}

} // namespace calc
