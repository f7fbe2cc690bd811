#pragma once
// Unsigned integers of up to 17,408 bits, for the few conversions that 128 bits cannot
// decide: a reading whose text lies too near a rounding midpoint for the scaled
// approximation, and the 18-digit figure of an extended value that is no double.
//
// The numbers stay bounded. Reading compares digits with a midpoint: the digits as an
// integer (at most the 4,933 digits of an integer part, about 16,400 bits), the midpoint's
// 65 bits times 5^p for p up to 4,970 (about 11,600 bits). Writing scales a significand by
// 2^16,445 and 5^4,970 at most. The limbs live inside the object, so no number allocates.
//
// Powers of five come from tables: 5^power = 5^j * 5^(27i) * 5^(256k), j below 27 one
// 64-bit factor, 5^(27i) up to 5^243 computed at compile time, 5^(256k) from
// numtext/powers_of_ten.h. So 5^4970 costs three products of a short number, the last by a
// tabled one, not 184 multiplications by 5^27.

#include "calc/uint128.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace numtext::detail
{

// 5^0 ... 5^27: 5^27 is the largest power of five below 2^63.
constexpr int kMaxFivePower64 = 27;
constexpr std::array<std::uint64_t, kMaxFivePower64 + 1> kSmallPowersOfFive = []
{
    std::array<std::uint64_t, kMaxFivePower64 + 1> powers{};
    std::uint64_t p = 1;
    for (auto &power : powers)
    {
        power = p;
        p *= 5;
    }
    return powers;
}();

class TBigInteger
{
public:
    static constexpr std::size_t kCapacity = 272; // 64-bit limbs

    TBigInteger() = default;
    explicit TBigInteger(std::uint64_t value);
    explicit TBigInteger(const calc::TUint128 &value);
    // Copies only the limbs in use.
    TBigInteger(const TBigInteger &other);
    TBigInteger &operator=(const TBigInteger &other);
    ~TBigInteger() = default;

    // *this = *this * factor + addend.
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    // *this *= 5^power, power >= 0.
    void MultiplyByPowerOfFive(int power);
    // *this *= 2^bits, bits >= 0.
    void ShiftLeft(int bits);
    // Returns *this / 2^bits, which must be below 2^64, and leaves *this mod 2^bits (bits >= 0).
    std::uint64_t TakeBitsAbove(int bits);
    // Moves *this / 2^bits into `high` and leaves *this mod 2^bits (bits >= 0).
    void SplitAt(int bits, TBigInteger &high);

    [[nodiscard]] bool IsZero() const { return size_ == 0; }
    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(const TBigInteger &a, const TBigInteger &b);

    // Divides *this by a non-zero divisor whose quotient is known to be below 2^127: returns
    // the quotient and leaves the remainder in *this.
    calc::TUint128 DivideWithSmallQuotient(const TBigInteger &divisor);

private:
    // *this *= the `count` limbs from `factor` on, least significant first.
    void MultiplyBy(const std::uint64_t *factor, std::size_t count);
    void ShiftRight(int bits); // *this /= 2^bits, rounded down, for bits below 64
    void Trim();

    // Least significant first; only the first size_ are in use, the last of them non-zero.
    // The rest stay uninitialised: a number is used at a small part of its capacity.
    std::array<std::uint64_t, kCapacity> limbs_;
    std::size_t size_ = 0;
};

} // namespace numtext::detail
