#include "calc/extended.h"

#include "double_format.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace calc
{

using detail::kDoubleFractionBits;
using detail::kDoubleLastBitBias;
using detail::kDoubleMaxBiasedExponent;
using detail::kDoubleMinExponent;
using detail::kDoublePrecision;
using detail::kDoubleSignBit;

TExtended ExtendedFromDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kDoubleSignBit) != 0;
    if (detail::BiasedExponent(bits) == kDoubleMaxBiasedExponent)
    {
        // An infinity or a NaN keeps its fraction under the explicit leading bit.
        return TExtended::NotFinite(negative, TExtended::kLeadingBit | ((bits & detail::kDoubleFractionMask)
                                                                        << (64 - kDoublePrecision)));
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
    return RoundToExtended(negative, Cut(magnitude, exponent, sticky, 64, TExtended::kMinExponent));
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
        const TRounded rounded = Round(
            Cut(TUint128{value.significand}, value.Exponent(), false, kDoublePrecision, kDoubleMinExponent),
            kDoublePrecision);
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
