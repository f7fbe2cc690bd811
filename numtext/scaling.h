#pragma once
// Scaling by 128-bit powers of ten, the second stage of TextToNumber: a mantissa of up to 19
// digits (64 bits) or 38 digits (128 bits) times 10^power as 192 bits from below, within a
// stated number of units of their last place, and the rounding that those bits decide.
//
// Each step states how far below the exact value its result may lie: the powers (kPowerError
// units), the scaled values (kMargin units of the rest), the scaled value of a text cut to 38
// digits (kCutMargin). tests/core/numtext_bounds_test.cpp checks each bound against exact
// big-integer values, and the static_asserts below the margins check their reasoning.

#include "powers_of_ten.h"

#include "calc/extended.h"
#include "calc/uint128.h"

#include <array>
#include <bit>
#include <cstdint>

namespace numtext::detail
{

// A 128-bit power 10^q = P * 2^e (P in [2^127, 2^128), rounded down) is the product of an
// exact 10^r, r = q mod 55, and the tabled 10^(55k).
struct TPower128
{
    calc::TUint128 significand; // in [2^127, 2^128)
    int exponent;
};

// 10^r = (5^r << shift) * 2^(r - shift) for r in [0, 55), exact: 5^54 < 2^128.
inline constexpr std::array<TPower128, kPowerStep> kStepPowers = []
{
    std::array<TPower128, kPowerStep> powers{};
    calc::TUint128 five = 1;
    for (int r = 0; r < kPowerStep; ++r)
    {
        const int shift = calc::CountLeadingZeros(five);
        powers[static_cast<std::size_t>(r)] = {five << shift, r - shift};
        // five * 5 = (five << 2) + five: 5^54 still fits.
        five = (five << 2) + five;
    }
    return powers;
}();

// The 256-bit product a * b as its high and low 128 bits.
constexpr calc::TUint128 Multiply(const calc::TUint128 &a, const calc::TUint128 &b, calc::TUint128 &low)
{
    const calc::TUint128 p00 = calc::Multiply64(a.low, b.low);
    const calc::TUint128 p01 = calc::Multiply64(a.low, b.high);
    const calc::TUint128 p10 = calc::Multiply64(a.high, b.low);
    const calc::TUint128 p11 = calc::Multiply64(a.high, b.high);
    const calc::TUint128 middle =
        calc::TUint128{p00.high} + calc::TUint128{p01.low} + calc::TUint128{p10.low};
    low = {middle.low, p00.low};
    return p11 + calc::TUint128{p01.high} + calc::TUint128{p10.high} + calc::TUint128{middle.high};
}

// How far below 10^power a composed power lies at most, in units of its last place.
constexpr int kPowerError = 3;

// 10^power for a power from -5005 to 5004 (the table's reach), rounded down twice (the
// tabled power, then the product with the exact step power): the exact power lies in
// [P, P + 3) * 2^e (kPowerError), as the step power is below 2^128 and the cut loses less
// than a unit.
constexpr TPower128 ComposedPowerOfTen(int power)
{
    int k = power / kPowerStep;
    if (power % kPowerStep < 0)
    {
        --k;
    }
    const TPowerOfTen &tabled = kTabledPowersOfTen[static_cast<std::size_t>(k - kFirstPowerIndex)];
    const TPower128 &step = kStepPowers[static_cast<std::size_t>(power - k * kPowerStep)];
    // The leading 128 bits of step * tabled, in [2^254, 2^256) before the cut.
    calc::TUint128 low;
    calc::TUint128 p = Multiply(step.significand, {tabled.high, tabled.low}, low);
    int e = step.exponent + tabled.exponent + 128;
    if (p.high >> 63 == 0)
    {
        p = (p << 1) | (low >> 127);
        --e;
    }
    return {p, e};
}

// The same powers for the texts of a double's range, computed once, at compile time
// (scaling.cpp).
constexpr int kFirstCachedPower = -370;
constexpr int kLastCachedPower = 330;
struct TCachedPowers
{
    std::array<calc::TUint128, kLastCachedPower - kFirstCachedPower + 1> significands;
    std::array<std::int16_t, kLastCachedPower - kFirstCachedPower + 1> exponents;
};
extern const TCachedPowers kCachedPowers;

inline TPower128 PowerOfTen(int power)
{
    if (power >= kFirstCachedPower && power <= kLastCachedPower)
    {
        const auto k = static_cast<std::size_t>(power - kFirstCachedPower);
        return {kCachedPowers.significands[k], kCachedPowers.exponents[k]};
    }
    return ComposedPowerOfTen(power);
}

// x, or a value below it, as (significand + rest / 2^128) * 2^exponent with the
// significand's top bit set: 192 bits, below x by less than 2^68 units of the rest's last
// place, that is by less than 2^-122 of x.
struct TScaled
{
    std::uint64_t significand;
    calc::TUint128 rest;
    int exponent; // of the significand's last bit
};

// mantissa * 10^power for a non-zero 64-bit mantissa. With M the mantissa shifted to its
// top bit, M * P (192 bits) lies below the exact value by less than 3M < 3 * 2^64 units of
// its last place, 6 * 2^64 < 2^67 after a one-bit normalisation.
inline TScaled Scale(std::uint64_t mantissa, int power)
{
    const TPower128 p = PowerOfTen(power);
    const int shift = std::countl_zero(mantissa);
    const std::uint64_t m = mantissa << shift;
    const calc::TUint128 product_low = calc::Multiply64(m, p.significand.low);
    const calc::TUint128 top = calc::Multiply64(m, p.significand.high) + calc::TUint128{product_low.high};
    const std::uint64_t bottom = product_low.low;
    const int exponent = p.exponent - shift + 128;
    if (top.high >> 63 != 0)
    {
        return {top.high, {top.low, bottom}, exponent};
    }
    return {(top >> 63).low, calc::TUint128{top.low, bottom} << 1, exponent - 1};
}

// The same for a 128-bit mantissa below 2^127: the 256-bit product cut to its leading 192
// bits lies below the exact value by less than 3 * 2^128 / 2^64 + 1 units of its last
// place, 6 * 2^64 + 2 < 2^67 after the normalisation.
inline TScaled Scale(const calc::TUint128 &mantissa, int power)
{
    const TPower128 p = PowerOfTen(power);
    const int shift = calc::CountLeadingZeros(mantissa);
    calc::TUint128 low;
    const calc::TUint128 high = Multiply(mantissa << shift, p.significand, low);
    const int exponent = p.exponent - shift + 192;
    if (high.high >> 63 != 0)
    {
        return {high.high, {high.low, low.high}, exponent};
    }
    return {(high >> 63).low, (calc::TUint128{high.low, low.high} << 1) | calc::TUint128{low.low >> 63},
            exponent - 1};
}

// What a scaled value tells of x on the grid of the result (the 64-bit significand's last
// place, or 2^-16445 for a subnormal): the cut of the scaled value, which calc's rounding
// takes as x's unless `decided` is false, where x may round either way.
struct TRounding
{
    calc::TCut cut;
    bool decided;
};

// How far below x a scaled value lies at most, in units of its rest: for the value of all
// of a text's digits, and for that of its leading 38 when more were cut (see ScaleLong).
inline constexpr calc::TUint128 kMargin = calc::TUint128{1} << 68;
inline constexpr calc::TUint128 kCutMargin = calc::TUint128{1} << 71;

// The margins' reasoning. The error of the powers makes that of the scaled values (Scale):
// kPowerError M units for a mantissa M below 2^64, twice as many after the normalisation,
// and 2 more for the cut of a 128-bit product. The cut of a text to 38 digits adds the step
// from w to w + 1, below 2^70 units (ScaleLong).
inline constexpr calc::TUint128 kScaledError{std::uint64_t{2} * kPowerError, 2};
static_assert(kMargin >= kScaledError);
static_assert(kCutMargin >= kMargin + (calc::TUint128{1} << 70));
// Whole units of the cut's fraction (2^64 units of the rest), which the band below counts in.
static_assert(kMargin.low == 0 && kCutMargin.low == 0);

// Cuts a scaled value, which lies below x by less than `margin` units of its rest, and tells
// whether that cut decides x's rounding. With the fraction F of the scaled value's last
// unit against one half: above it, x lies above the midpoint too; at or below one half less
// the margin, x lies below it. In between, or exactly on it (where x may be a midpoint
// itself), the 192 bits do not decide. A subnormal's cut, some places further up, lies
// below x by fewer of its units than the value did.
inline TRounding Round(const TScaled &scaled, const calc::TUint128 &margin)
{
    constexpr int kMinExponent = calc::TExtended::kMinExponent;
    const bool sticky = scaled.rest.low != 0;
    // A normal value's 64-bit significand is already the cut's, the rest its fraction.
    const calc::TCut cut =
        scaled.exponent >= kMinExponent
            ? calc::TCut{scaled.significand, scaled.exponent, scaled.rest.high | (sticky ? 1U : 0U)}
            : calc::Cut({scaled.significand, scaled.rest.high}, scaled.exponent - 64, sticky, 64,
                        kMinExponent);
    const bool decided = cut.fraction > calc::kHalfUnit || cut.fraction <= calc::kHalfUnit - margin.high;
    return {cut, decided};
}

} // namespace numtext::detail
