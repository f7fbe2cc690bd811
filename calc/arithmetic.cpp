#include "calc/arithmetic.h"

#include "calc/errors.h"

#include <cmath>

namespace calc
{

double StoreDouble(long double value)
{
    if (std::isnan(value))
    {
        throw EInvalidOp();
    }
    // The narrowing rounds to nearest, ties to even; a finite extended value at or beyond
    // DBL_MAX + half an ulp rounds to infinity, which is the overflow of the store.
    const auto stored = static_cast<double>(value);
    if (std::isinf(stored))
    {
        throw EOverflow();
    }
    return stored;
}

double Add(double augend, double addend)
{
    return StoreDouble(static_cast<long double>(augend) + static_cast<long double>(addend));
}

double Subtract(double minuend, double subtrahend)
{
    return StoreDouble(static_cast<long double>(minuend) - static_cast<long double>(subtrahend));
}

double Multiply(double multiplicand, double multiplier)
{
    return StoreDouble(static_cast<long double>(multiplicand) * static_cast<long double>(multiplier));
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
    return StoreDouble(static_cast<long double>(dividend) / static_cast<long double>(divisor));
}

} // namespace calc
