#pragma once
// The one rounding of the program: a binary magnitude rounded to a given number of
// significant bits, to nearest with ties to even, on a grid that stops at a least exponent
// (the subnormals). The extended format (calc/extended.h), the double that stores a result
// and the number text's reading all round here, in two steps, as SoftFloat rounds and packs:
//
//   the cut     puts the magnitude on the grid of its precision, as a significand, the
//               exponent of its last bit, and the fraction of a unit of that last bit that
//               lies below it (its leading 64 bits, any lower bit that is set jammed into the
//               lowest: a fraction is exactly 0 or exactly one half only where the magnitude's
//               is);
//   the round   takes the significand one unit up or not (RoundsUp, the rule, stated once) and
//               carries into the next binade.
//
//   Cut(3, -1, false, 64, m)          -> {0xc000000000000000, -63, 0}           1.5, exact
//   Cut(2^64 + 1, -64, false, 64, m)  -> {2^63, -63, 2^63}      1 and half a unit: a tie
//   Cut(2^64 + 1, -64, true, 64, m)   -> {2^63, -63, 2^63 + 1}  a little more than half
//   Round({2^63, -63, 2^63}, 64)      -> {2^63, -63}            the tie, to even: 1
//   Round({2^64 - 1, -63, 2^63 + 1}, 64) -> {2^63, -62}         the carry: 2
//
// Who packs the result decides what lies beyond the largest value (an infinity, for both
// formats), so the rounding needs no upper bound.

#include "calc/uint128.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace calc
{

// A magnitude on the grid of a precision: (significand + fraction / 2^64) * 2^exponent.
struct TCut
{
    std::uint64_t significand; // below 2^precision
    int exponent;              // of the significand's last bit
    std::uint64_t fraction;    // of a unit of that bit, in 2^-64ths, jammed (see above)
};

// A rounded magnitude, significand * 2^exponent: the significand below 2^precision, and at
// or above 2^(precision - 1) unless the exponent is the grid's least (a subnormal, or zero).
struct TRounded
{
    std::uint64_t significand;
    int exponent;
};

inline constexpr std::uint64_t kHalfUnit = std::uint64_t{1} << 63; // one half, as a fraction

// The rounding rule: to nearest, and from exactly halfway to the even neighbour.
constexpr bool RoundsUp(std::uint64_t significand, std::uint64_t fraction)
{
    return fraction > kHalfUnit || (fraction == kHalfUnit && (significand & 1U) != 0);
}

// A fraction known only by where it lies against one half, -1, 0 or 1 as it lies below,
// on or above it: what an exact comparison with the midpoint between two neighbours tells.
// Below one half it is taken as a little above 0, the side of a value near the midpoint.
constexpr std::uint64_t FractionAgainstHalf(int versus)
{
    return versus < 0 ? 1 : (versus == 0 ? kHalfUnit : kHalfUnit | 1U);
}

// (magnitude + f) * 2^exponent on the grid of `precision` bits, at most 64, whose last bit's
// exponent is at least `min_exponent`. The magnitude is not zero; f is 0, or with `sticky`
// some fraction strictly between 0 and 1 of the magnitude's last unit, which the cut can
// only jam: so with `sticky` the grid's unit must be at least the magnitude's (for a normal
// result, a magnitude of at least precision + 1 bits).
constexpr TCut Cut(const TUint128 &magnitude, int exponent, bool sticky, int precision, int min_exponent)
{
    assert(magnitude != TUint128{} && precision >= 1 && precision <= 64);
    const int leading = exponent + 127 - CountLeadingZeros(magnitude); // exponent of the leading bit
    const int last = std::max(leading - (precision - 1), min_exponent);
    const int shift = last - exponent; // the bits that the cut drops
    const std::uint64_t jam = sticky ? 1 : 0;
    if (shift <= 0)
    {
        // Nothing dropped: the magnitude fits the precision at its own place or below it.
        assert(!sticky || shift == 0);
        return {(magnitude << -shift).low, last, jam};
    }
    if (shift >= 128)
    {
        // Below one unit of the last place: all of the magnitude is fraction, its leading
        // bits, shifted `shift - 128` places further down, and the rest jammed.
        const int further = shift - 128;
        const std::uint64_t fraction = further >= 64 ? 0 : magnitude.high >> further;
        const bool rest = magnitude.low != 0 || further >= 64 ||
                          (magnitude.high & ((std::uint64_t{1} << further) - 1)) != 0;
        return {0, last, fraction | (rest || sticky ? 1U : 0U)};
    }
    // The dropped bits at the top of 128: the leading 64 are the fraction, the rest is jammed.
    const TUint128 dropped = magnitude << (128 - shift);
    return {(magnitude >> shift).low, last, dropped.high | (dropped.low != 0 ? 1 : jam)};
}

// The cut to 64 bits of a magnitude whose last bit there is known to lie at or above the
// least exponent of the grid: the same as Cut(magnitude, exponent, sticky, 64, least), and
// no more than the shift that brings the magnitude's leading bit to the top. The fast path of
// the reading, for its typed numbers; with `sticky`, a magnitude of 64 bits or more.
constexpr TCut CutTo64Bits(const TUint128 &magnitude, int exponent, bool sticky)
{
    assert(magnitude != TUint128{});
    const int shift = CountLeadingZeros(magnitude);
    const TUint128 normalised = magnitude << shift;
    return {normalised.high, exponent + 64 - shift, normalised.low | (sticky ? 1U : 0U)};
}

// The cut rounded by the rule: one unit more when it rounds up, and a carry out of the
// precision one place up (a subnormal that carries to 2^(precision - 1) becomes the least
// normal value).
constexpr TRounded Round(const TCut &cut, int precision)
{
    if (!RoundsUp(cut.significand, cut.fraction))
    {
        return {cut.significand, cut.exponent};
    }
    const std::uint64_t up = cut.significand + 1;
    const std::uint64_t carried = precision == 64 ? 0 : std::uint64_t{1} << precision;
    if (up == carried)
    {
        return {std::uint64_t{1} << (precision - 1), cut.exponent + 1};
    }
    return {up, cut.exponent};
}

} // namespace calc
