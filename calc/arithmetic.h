#pragma once
// The four operations of the calculator on stored doubles.
//
// Each operation takes both doubles exactly into the extended format, computes there
// (64-bit significand, to nearest, ties to even) and rounds the result once more to the
// double that stores it. No result is ever an infinity or a NaN: the conditions that
// would make one are errors, thrown before anything is stored.
//
//   Add(0.1, 0.2)       -> 0x1.3333333333334p-2 (0.30000000000000004, as in double)
//   Divide(1, 3)        -> 0x1.5555555555555p-2
//   Multiply(1e308, 10) -> throws EOverflow
//   Divide(8, 0)        -> throws EZeroDivide
//   Divide(0, -0.0)     -> throws EInvalidOp
//   Multiply(1e-300, 1e-300) -> 0 (underflow is no error)

namespace calc
{

// Rounds an extended value to double, as storing it does. Throws EOverflow when the value
// lies beyond the range of a double (an infinity rather than the largest double would be
// stored), and EInvalidOp for a NaN. Subnormal results and zero are no error.
double StoreDouble(long double value);

double Add(double augend, double addend);
double Subtract(double minuend, double subtrahend);
double Multiply(double multiplicand, double multiplier);
// Throws EZeroDivide for a zero divisor (of either sign) and a non-zero dividend, and
// EInvalidOp when the dividend is zero as well.
double Divide(double dividend, double divisor);

} // namespace calc
