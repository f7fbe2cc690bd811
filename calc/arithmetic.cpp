#include "calc/arithmetic.h"

#include "calc/errors.h"

#include "double_format.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace calc
{
namespace
{

using TOperand = detail::TDoubleParts;
using detail::Split;

// Operands that are no finite double never come from the calculator's own state; the
// double arithmetic of an infinity or a NaN is exact, and storing its result decides.
bool Special(double a, double b)
{
    return !std::isfinite(a) || !std::isfinite(b);
}

double Sum(double a, double b)
{
    if (Special(a, b))
    {
        return StoreDouble(ExtendedFromDouble(a + b));
    }
    if (b == 0)
    {
        // -0 + -0 is -0, any other sum of zeros +0; a non-zero value plus zero is itself.
        return a == 0 ? (std::signbit(a) && std::signbit(b) ? -0.0 : 0.0) : a;
    }
    if (a == 0)
    {
        return b;
    }
    TOperand big = Split(a);
    TOperand small = Split(b);
    if (big.exponent < small.exponent ||
        (big.exponent == small.exponent && big.significand < small.significand))
    {
        std::swap(big, small);
    }
    // The larger significand 64 places up; the smaller aligned under it. Bits fall off the
    // smaller only when the exponents are more than 64 apart, and are then jammed into its
    // last bit, more than 50 places below where the sum is rounded.
    const int distance = big.exponent - small.exponent;
    const TUint128 larger = TUint128{big.significand} << 64;
    const TUint128 smaller = ShiftRightJamming(TUint128{small.significand} << 64, distance);
    const TUint128 magnitude = big.negative == small.negative ? larger + smaller : larger - smaller;
    // An exact cancellation gives +0, as rounding to nearest does.
    const bool negative = magnitude == TUint128{} ? false : big.negative;
    return StoreDouble(RoundToExtended(negative, magnitude, big.exponent - 64));
}

} // namespace

double StoreDouble(TExtended value)
{
    if (value.IsNaN())
    {
        throw EInvalidOp();
    }
    // Rounding to nearest takes a finite extended value at or beyond DBL_MAX + half an ulp to
    // infinity, which is the overflow of the store.
    const double stored = RoundToDouble(value);
    if (std::isinf(stored))
    {
        throw EOverflow();
    }
    return stored;
}

double Add(double augend, double addend)
{
    return Sum(augend, addend);
}

double Subtract(double minuend, double subtrahend)
{
    return Sum(minuend, -subtrahend);
}

double Multiply(double multiplicand, double multiplier)
{
    if (Special(multiplicand, multiplier))
    {
        return StoreDouble(ExtendedFromDouble(multiplicand * multiplier));
    }
    const bool negative = std::signbit(multiplicand) != std::signbit(multiplier);
    if (multiplicand == 0 || multiplier == 0)
    {
        return negative ? -0.0 : 0.0;
    }
    const TOperand a = Split(multiplicand);
    const TOperand b = Split(multiplier);
    // 106 bits at most: the product is exact, and rounds once to 64 bits.
    return StoreDouble(
        RoundToExtended(negative, Multiply64(a.significand, b.significand), a.exponent + b.exponent));
}

double Divide(double dividend, double divisor)
{
    if (divisor == 0.0)
    {
        if (dividend == 0.0)
        {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
    if (Special(dividend, divisor))
    {
        return StoreDouble(ExtendedFromDouble(dividend / divisor));
    }
    const bool negative = std::signbit(dividend) != std::signbit(divisor);
    if (dividend == 0)
    {
        return negative ? -0.0 : 0.0;
    }
    const TOperand a = Split(dividend);
    const TOperand b = Split(divisor);
    // The quotient of the dividend 66 places up has 66 or 67 bits, at least two below the
    // 64 kept; a non-zero remainder is the fraction that the rounding sees as sticky.
    std::uint64_t remainder = 0;
    const TUint128 quotient = DivideBy64(TUint128{a.significand} << 66, b.significand, remainder);
    return StoreDouble(RoundToExtended(negative, quotient, a.exponent - b.exponent - 66, remainder != 0));
}

} // namespace calc
