#include "midpoint_comparison.h"

#include "big_integer.h"

#include <algorithm>

namespace numtext::detail
{
namespace
{

// The first `count` digits, as an integer.
TBigInteger Leading(const TDecimal &decimal, std::size_t count)
{
    TBigInteger value;
    for (std::size_t k = 0; k < count; k += kChunkDigits)
    {
        const std::size_t length = std::min(kChunkDigits, count - k);
        value.MultiplyAdd(kSmallPowersOfTen[length], decimal.digits.Chunk(k, length));
    }
    return value;
}

// -1, 0 or 1 as the integer x = digits * 10^power (power >= 0) lies below, on or above
// m = n * 2^t: digits * 5^power * 2^power against n * 2^t.
int CompareInteger(TBigInteger digits, std::int64_t power, const calc::TUint128 &n, std::int64_t t)
{
    digits.MultiplyByPowerOfFive(static_cast<int>(power));
    TBigInteger midpoint(n);
    if (power > t)
    {
        digits.ShiftLeft(static_cast<int>(power - t));
    }
    else
    {
        midpoint.ShiftLeft(static_cast<int>(t - power));
    }
    return Compare(digits, midpoint);
}

// x = mantissa * 10^power, a 64-bit mantissa and a power beyond +-27, against the midpoint
// m = n * 2^t, n = 2 below + 1 and t = exponent - 1. For a negative power, x = mantissa /
// 10^q (q = -power) against m is mantissa * 2^(-t - q) against n * 5^q, where -t - q > 0:
// n * 5^q > 5^28 > 2^64 > mantissa, and x lies within an ulp of m.
int CompareMantissa(std::uint64_t mantissa, std::int64_t power, std::uint64_t below, int exponent)
{
    const calc::TUint128 n = (calc::TUint128{below} << 1) | calc::TUint128{1};
    const std::int64_t t = exponent - 1;
    if (power >= 0)
    {
        return CompareInteger(TBigInteger(mantissa), power, n, t);
    }
    TBigInteger scaled(n);
    scaled.MultiplyByPowerOfFive(static_cast<int>(-power));
    TBigInteger shifted(mantissa);
    shifted.ShiftLeft(static_cast<int>(-t + power));
    return Compare(shifted, scaled);
}

} // namespace

// -1, 0 or 1 as x lies below, on or above the midpoint m = (2 below + 1) * 2^(exponent - 1).
//
// With x = 0.d1 d2 d3 ... * 10^e: if x is an integer, the two integers x and m compare
// directly (x has at most 4,933 digits). Otherwise the leading digits down to 10^K, K <= 0
// (19 digits, or the integer part when it is longer), are an integer D against
// m * 10^-K = N * 5^-K * 2^(t - K), N = 2 below + 1 and t = exponent - 1: a number Z /
// 2^s whose integer part D must equal for the next 19 digits to matter. Those compare with
// the integer part of the fraction times 10^19: (Z mod 2^s) * 5^19 / 2^(s - 19), and so on,
// the fraction losing 19 bits at each step, until the digits differ, the text ends, or the
// fraction is zero: m has no digits further on, and any digit left (the last one is not 0)
// puts x above it. So at most about 11,500 digits (the midpoints next to 2^-16445) are
// compared, and the large factor is 5^-K once, K >= -4970.
int CompareWithMidpoint(const TDecimal &decimal, std::uint64_t below, int exponent)
{
    if (decimal.count <= kChunkDigits)
    {
        return CompareMantissa(decimal.mantissa, decimal.power, below, exponent);
    }
    const calc::TUint128 n = (calc::TUint128{below} << 1) | calc::TUint128{1};
    const std::int64_t t = exponent - 1;
    if (decimal.power >= 0)
    {
        return CompareInteger(Leading(decimal, decimal.count), decimal.power, n, t);
    }

    const std::int64_t e = decimal.power + static_cast<std::int64_t>(decimal.count);
    const std::size_t taken = std::min<std::size_t>(
        decimal.count, static_cast<std::size_t>(std::max<std::int64_t>(e, kChunkDigits)));
    const std::int64_t k = e - static_cast<std::int64_t>(taken); // at most 0
    TBigInteger fraction(n);
    fraction.MultiplyByPowerOfFive(static_cast<int>(-k));
    std::int64_t s = k - t;
    TBigInteger integer;
    if (s > 0)
    {
        fraction.SplitAt(static_cast<int>(s), integer);
    }
    else
    {
        fraction.ShiftLeft(static_cast<int>(-s));
        integer = fraction;
        fraction = TBigInteger();
        s = 0;
    }
    if (const int versus = Compare(Leading(decimal, taken), integer); versus != 0)
    {
        return versus;
    }

    for (std::size_t position = taken;; position += kChunkDigits)
    {
        if (position >= decimal.count)
        {
            return fraction.IsZero() ? 0 : -1; // the text ends: x is m's digits so far
        }
        if (fraction.IsZero())
        {
            return 1; // m ends: a non-zero digit of x is left
        }
        const std::size_t length = std::min(kChunkDigits, decimal.count - position);
        const std::uint64_t chunk =
            decimal.digits.Chunk(position, length) * kSmallPowersOfTen[kChunkDigits - length];
        fraction.MultiplyAdd(kSmallPowersOfFive[kChunkDigits], 0);
        std::uint64_t expected = 0;
        if (s > static_cast<std::int64_t>(kChunkDigits))
        {
            s -= static_cast<std::int64_t>(kChunkDigits);
            expected = fraction.TakeBitsAbove(static_cast<int>(s));
        }
        else
        {
            // The fraction's last bits: fraction * 10^19 / 2^s is an integer, below 10^19.
            expected = fraction.TakeBitsAbove(0) << (static_cast<std::int64_t>(kChunkDigits) - s);
            s = 0;
        }
        if (chunk != expected)
        {
            return chunk < expected ? -1 : 1;
        }
    }
}

} // namespace numtext::detail
