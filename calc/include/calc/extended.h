#pragma once
// The 80-bit extended format as the program's own type: the same bits on every architecture.
//
// An extended value has a sign, a 15-bit biased exponent (bias 16383) and a 64-bit
// significand whose leading bit is explicit, exactly the layout of the x87 unit:
//
//   normal       biased exponent 1 ... 32766, leading bit set:
//                value = significand * 2^(biased - 16383 - 63)
//   subnormal    biased exponent 0, leading bit clear: value = significand * 2^-16445
//   zero         biased exponent 0, significand 0 (either sign)
//   infinity     biased exponent 32767, significand 2^63
//   NaN          biased exponent 32767, any other significand with the leading bit set
//
//   1.0       -> {significand 0x8000000000000000, sign_exponent 0x3fff}
//   0.1       -> {0xcccccccccccccccd, 0x3ffb}   (rounded to nearest)
//   -2^-16445 -> {1, 0x8000}                    (the least subnormal, negated)
//
// Every double converts to it exactly. Values are made by the static members of TExtended,
// Pack for every finite one, and every rounding into the format ends there: RoundToExtended,
// through the one rounding of calc/rounding.h, which rounding out of it to double
// (RoundToDouble) takes too. All of it is integer work, so it gives the same bits whatever
// the processor's floating-point unit or the format of its long double.

#include "calc/rounding.h"
#include "calc/uint128.h"

#include <cassert>
#include <cstdint>

namespace calc
{

struct TExtended
{
    static constexpr int kBias = 16383;
    static constexpr int kMaxBiasedExponent = 0x7fff; // infinities and NaNs
    static constexpr int kMinExponent = -16445;       // of the last significand bit: the subnormal grid
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
    static constexpr std::uint16_t kSignBit = 0x8000; // of sign_exponent

    std::uint64_t significand = 0;
    std::uint16_t sign_exponent = 0; // the sign in bit 15, the biased exponent in bits 0 to 14

    [[nodiscard]] constexpr bool Negative() const { return (sign_exponent & kSignBit) != 0; }
    [[nodiscard]] constexpr int BiasedExponent() const { return sign_exponent & kMaxBiasedExponent; }
    [[nodiscard]] constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiasedExponent; }
    [[nodiscard]] constexpr bool IsNaN() const { return !IsFinite() && significand != kLeadingBit; }
    [[nodiscard]] constexpr bool IsZero() const { return IsFinite() && significand == 0; }
    // The exponent of the significand's last bit: a finite value is significand * 2^Exponent().
    [[nodiscard]] constexpr int Exponent() const
    {
        return BiasedExponent() == 0 ? kMinExponent : BiasedExponent() - kBias - 63;
    }

    // The sign bit over a biased exponent, as sign_exponent holds them.
    static constexpr std::uint16_t SignAndExponent(bool negative, int biased)
    {
        return static_cast<std::uint16_t>((negative ? kSignBit : 0U) | static_cast<unsigned>(biased));
    }

    // An infinity (significand 2^63) or a NaN (any other with the leading bit set).
    static constexpr TExtended NotFinite(bool negative, std::uint64_t significand)
    {
        assert(significand >= kLeadingBit);
        return {significand, SignAndExponent(negative, kMaxBiasedExponent)};
    }
    static constexpr TExtended Infinity(bool negative) { return NotFinite(negative, kLeadingBit); }
    static constexpr TExtended Zero(bool negative) { return {0, SignAndExponent(negative, 0)}; }

    // significand * 2^exponent, negated when `negative`, for a significand that is already
    // an extended value's: its leading bit set, with the exponent of its last bit (the
    // inverse of Exponent()) at or above that of the least normal value; or clear, a
    // subnormal or zero, with the least exponent. An infinity where the exponent lies beyond
    // that of the largest finite value, 2^16384 - 2^16320: a rounding up from it carries to
    // 2^16384. The checked builds assert the exponents that no rounding gives.
    //   Pack(false, 2^63, -63)       -> 1.0
    //   Pack(true, 1, kMinExponent)  -> -2^-16445, the least subnormal, negated
    //   Pack(false, 2^63, 16321)     -> infinity (2^16384)
    static constexpr TExtended Pack(bool negative, std::uint64_t significand, int exponent)
    {
        if (significand < kLeadingBit)
        {
            assert(exponent == kMinExponent);
            return {significand, SignAndExponent(negative, 0)};
        }
        const int biased = exponent + 63 + kBias;
        if (biased >= kMaxBiasedExponent)
        {
            return Infinity(negative);
        }
        assert(biased >= 1);
        return {significand, SignAndExponent(negative, biased)};
    }

    // The same value with its sign bit clear.
    [[nodiscard]] constexpr TExtended Magnitude() const
    {
        return {significand, static_cast<std::uint16_t>(sign_exponent & ~kSignBit)};
    }

    // Equal bits: -0 and +0 differ, a NaN equals the same NaN.
    friend constexpr bool operator==(const TExtended &, const TExtended &) = default;
};

// The double's value, exactly.
[[nodiscard]] TExtended ExtendedFromDouble(double value);

// (magnitude + f) * 2^exponent, negated when `negative`, rounded to the nearest extended
// value with ties to even, on the subnormal grid 2^-16445 below the normal range; an
// infinity when the rounded value lies beyond the largest finite one (from 2^16384 - 2^16319
// on). f is 0, or, with `sticky`, some fraction strictly between 0 and 1 of the magnitude's
// last unit, which the rounding sees only as "a little more": so with `sticky` the magnitude
// must carry at least one bit below the rounded significand (65 bits for a normal result).
//
//   RoundToExtended(false, 3, -1)              -> 1.5, exactly
//   RoundToExtended(false, 2^64 + 1, -64)      -> 1: 1 + 2^-64 lies halfway to 1 + 2^-63, ties to even
//   RoundToExtended(false, 2^64 + 1, -64, true) -> 1 + 2^-63: a little more than halfway
//   RoundToExtended(true, 1, -16446)           -> -0: half the least subnormal, ties to even
[[nodiscard]] TExtended RoundToExtended(bool negative, TUint128 magnitude, int exponent, bool sticky = false);

// A cut on the extended grid (Cut with precision 64 and TExtended::kMinExponent, or
// CutTo64Bits where that is the same), rounded and packed: where RoundToExtended and the
// number text's reading end.
[[nodiscard]] constexpr TExtended RoundToExtended(bool negative, const TCut &cut)
{
    const TRounded rounded = Round(cut, 64);
    return TExtended::Pack(negative, rounded.significand, rounded.exponent);
}

// The nearest double, ties to even, with gradual underflow; an infinity beyond the largest
// double (from DBL_MAX + half an ulp on), a NaN for a NaN.
[[nodiscard]] double RoundToDouble(TExtended value);

} // namespace calc
