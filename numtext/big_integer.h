#pragma once
// Unsigned integers of any size, for the few conversions that 128 bits cannot decide: a
// text of more than 19 digits, a value near a rounding midpoint, a subnormal result, and
// the 18-digit figure of an extended value that is no double. Both sides of such a
// conversion become integers (digits times powers of five and two), and one division with
// a small quotient gives the leading bits with the remainder as the exact rest.
//
// The numbers stay bounded: the reading keeps at most 16,500 digits (about 55,000 bits) and
// scales by at most about 10^21,500; the writing by at most 2^16,445 and 10^4,970.

#include "calc/uint128.h"

#include <cstdint>
#include <vector>

namespace numtext::detail
{

class TBigInteger
{
public:
    explicit TBigInteger(std::uint64_t value = 0);

    // *this = *this * factor + addend, for a factor below 2^63.
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    // *this *= 5^power, power >= 0.
    void MultiplyByPowerOfFive(int power);
    // *this *= 2^bits, bits >= 0.
    void ShiftLeft(int bits);

    [[nodiscard]] bool IsZero() const { return limbs_.empty(); }
    // The number of bits up to the leading one; 0 for zero.
    [[nodiscard]] int BitLength() const;
    // -1, 0 or 1 as a is below, equal to or above b.
    friend int Compare(const TBigInteger &a, const TBigInteger &b);

    // Divides *this by a non-zero divisor whose quotient is known to be below 2^127: returns
    // the quotient and leaves the remainder in *this.
    calc::TUint128 DivideWithSmallQuotient(const TBigInteger &divisor);

private:
    void ShiftRight(int bits); // *this /= 2^bits, rounded down, for bits below 32
    void Trim();

    std::vector<std::uint32_t> limbs_; // least significant first, no leading zero limb
};

} // namespace numtext::detail
