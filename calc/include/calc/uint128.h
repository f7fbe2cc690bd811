#pragma once
// Unsigned 128-bit integers as two 64-bit halves, for the exact arithmetic of the extended
// format on every architecture.
//
// The halves are the whole representation everywhere; only the two steps that need a wide
// multiplication or division (Multiply64, DivideBy64) use the compiler's unsigned __int128
// where it has one (amd64, arm64, ppc64el, s390x, riscv64), and the 32-bit pieces of
// detail::Multiply64Halves and detail::DivideBy64Halves where it has none (i386, armhf).
// Both give the same bits; the tests compare them on the platforms that have both.
//
//   Multiply64(2^63, 6)              -> {high 3, low 0}
//   DivideBy64({1, 0}, 3, remainder) -> {0, 0x5555555555555555}, remainder 1   (2^64 / 3)

#include <bit>
#include <cstdint>

namespace calc
{

struct TUint128
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr TUint128() = default;
    constexpr TUint128(std::uint64_t value) : low(value) {}
    constexpr TUint128(std::uint64_t high_half, std::uint64_t low_half) : high(high_half), low(low_half) {}

    friend constexpr bool operator==(const TUint128 &, const TUint128 &) = default;
    friend constexpr bool operator<(const TUint128 &a, const TUint128 &b)
    {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
    friend constexpr bool operator>(const TUint128 &a, const TUint128 &b) { return b < a; }
    friend constexpr bool operator<=(const TUint128 &a, const TUint128 &b) { return !(b < a); }
    friend constexpr bool operator>=(const TUint128 &a, const TUint128 &b) { return !(a < b); }

    friend constexpr TUint128 operator+(const TUint128 &a, const TUint128 &b)
    {
        const std::uint64_t low = a.low + b.low;
        return {a.high + b.high + (low < a.low ? 1 : 0), low};
    }
    friend constexpr TUint128 operator-(const TUint128 &a, const TUint128 &b)
    {
        return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
    }
    friend constexpr TUint128 operator|(const TUint128 &a, const TUint128 &b)
    {
        return {a.high | b.high, a.low | b.low};
    }
    // Shifts by 0 to 127 bits.
    friend constexpr TUint128 operator<<(const TUint128 &a, int shift)
    {
        if (shift == 0)
        {
            return a;
        }
        if (shift >= 64)
        {
            return {a.low << (shift - 64), 0};
        }
        return {(a.high << shift) | (a.low >> (64 - shift)), a.low << shift};
    }
    friend constexpr TUint128 operator>>(const TUint128 &a, int shift)
    {
        if (shift == 0)
        {
            return a;
        }
        if (shift >= 64)
        {
            return {0, a.high >> (shift - 64)};
        }
        return {a.high >> shift, (a.low >> shift) | (a.high << (64 - shift))};
    }
};

// The number of leading zero bits, 128 for zero.
constexpr int CountLeadingZeros(const TUint128 &a)
{
    return a.high != 0 ? std::countl_zero(a.high) : 64 + std::countl_zero(a.low);
}

// a >> shift for any shift from 0 on, with every bit shifted out ORed into the lowest bit
// of the result ("jamming"): the result lies between the same two even numbers as the exact
// quotient a / 2^shift, or equals it, so a later rounding that drops at least one more bit
// rounds it as it would the exact value.
constexpr TUint128 ShiftRightJamming(const TUint128 &a, int shift)
{
    if (shift == 0)
    {
        return a;
    }
    if (shift >= 128)
    {
        return TUint128{a == TUint128{} ? 0U : 1U};
    }
    const TUint128 kept = a >> shift;
    const bool lost = (kept << shift) != a;
    return kept | TUint128{lost ? 1U : 0U};
}

namespace detail
{

// The full product from 32-bit pieces.
constexpr TUint128 Multiply64Halves(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a0 = a & 0xffffffffU;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & 0xffffffffU;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    // The middle column cannot overflow: each term is below 2^64 - 2^33 + 1 at most.
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffU)};
}

// (high * 2^64 + low) / divisor for high < divisor, so that the quotient fits 64 bits:
// long division in 32-bit digits with the divisor normalised to its top bit (Knuth's
// algorithm D for a two-digit divisor, as in Hacker's Delight's divlu).
constexpr std::uint64_t Divide128By64Halves(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                            std::uint64_t &remainder)
{
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & 0xffffffffU;
    const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    low <<= shift;
    const std::uint64_t n1 = low >> 32;
    const std::uint64_t n0 = low & 0xffffffffU;

    // First digit of the quotient from top:n1, then the second from the remainder:n0.
    std::uint64_t q1 = top / d1;
    std::uint64_t r = top - q1 * d1;
    while (q1 >= kBase || q1 * d0 > ((r << 32) | n1))
    {
        --q1;
        r += d1;
        if (r >= kBase)
        {
            break;
        }
    }
    const std::uint64_t middle = (top << 32) + n1 - q1 * divisor;
    std::uint64_t q0 = middle / d1;
    r = middle - q0 * d1;
    while (q0 >= kBase || q0 * d0 > ((r << 32) | n0))
    {
        --q0;
        r += d1;
        if (r >= kBase)
        {
            break;
        }
    }
    remainder = ((middle << 32) + n0 - q0 * divisor) >> shift;
    return (q1 << 32) | q0;
}

// a / divisor for any a and a non-zero divisor, from two 64-bit steps.
constexpr TUint128 DivideBy64Halves(const TUint128 &a, std::uint64_t divisor, std::uint64_t &remainder)
{
    const std::uint64_t high = a.high / divisor;
    const std::uint64_t low = Divide128By64Halves(a.high % divisor, a.low, divisor, remainder);
    return {high, low};
}

} // namespace detail

// The full 128-bit product of two 64-bit numbers.
constexpr TUint128 Multiply64(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    __extension__ using TWide = unsigned __int128;
    const TWide product = static_cast<TWide>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return detail::Multiply64Halves(a, b);
#endif
}

// a / divisor, rounded down, and the remainder; divisor must not be zero.
constexpr TUint128 DivideBy64(const TUint128 &a, std::uint64_t divisor, std::uint64_t &remainder)
{
#ifdef __SIZEOF_INT128__
    __extension__ using TWide = unsigned __int128;
    const TWide wide = (static_cast<TWide>(a.high) << 64) | a.low;
    const TWide quotient = wide / divisor;
    remainder = static_cast<std::uint64_t>(wide - quotient * divisor);
    return {static_cast<std::uint64_t>(quotient >> 64), static_cast<std::uint64_t>(quotient)};
#else
    return detail::DivideBy64Halves(a, divisor, remainder);
#endif
}

} // namespace calc
