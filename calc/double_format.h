#pragma once
// The fields of an IEEE double, named once for the calc library: the sign, 11 bits of
// biased exponent and 52 of fraction, the leading bit implicit except in subnormals.
//
//   1.0        -> biased 1023, fraction 0:        2^52 * 2^-52
//   2^-1074    -> biased 0, fraction 1:           the least subnormal, 1 * 2^-1074
//   DBL_MAX    -> biased 2046, fraction 2^52 - 1: (2^53 - 1) * 2^971

#include <bit>
#include <cstdint>

namespace calc::detail
{

constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
constexpr int kDoubleFractionBits = 52;
constexpr int kDoublePrecision = kDoubleFractionBits + 1;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr int kDoubleMaxBiasedExponent = 0x7ff; // infinities and NaNs
constexpr int kDoubleBias = 1023;
// The exponent of the last bit of a normal double is biased - 1075; of a subnormal's, the
// least exponent, that of biased exponent 1.
constexpr int kDoubleLastBitBias = kDoubleBias + kDoubleFractionBits;
constexpr int kDoubleMinExponent = 1 - kDoubleLastBitBias; // -1074: the subnormal grid

// The biased exponent, 0 to 0x7ff.
constexpr int BiasedExponent(std::uint64_t bits)
{
    return static_cast<int>((bits >> kDoubleFractionBits) & kDoubleMaxBiasedExponent);
}

// A finite, non-zero double as significand * 2^exponent, the significand in [2^52, 2^53)
// (a subnormal's leading bit shifted up to bit 52).
struct TDoubleParts
{
    bool negative;
    std::uint64_t significand;
    int exponent;
};

constexpr TDoubleParts Split(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = BiasedExponent(bits);
    std::uint64_t significand = bits & kDoubleFractionMask;
    int exponent = biased - kDoubleLastBitBias;
    if (biased == 0)
    {
        const int shift = std::countl_zero(significand) - (64 - kDoublePrecision);
        significand <<= shift;
        exponent = kDoubleMinExponent - shift;
    }
    else
    {
        significand |= std::uint64_t{1} << kDoubleFractionBits;
    }
    return {(bits & kDoubleSignBit) != 0, significand, exponent};
}

} // namespace calc::detail
