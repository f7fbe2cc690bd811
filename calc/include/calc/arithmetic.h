#pragma once
// The four operations of the calculator on stored doubles.
//
// Each operation takes both doubles exactly into the extended format, computes there
// (64-bit significand, to nearest, ties to even) and rounds the result once more to the
// double that stores it. The extended step is integer arithmetic on the significands
// (calc/extended.h), not the processor's long double, so every architecture gives the
// same bits; on x86 they are the x87 unit's. No result is ever an infinity or a NaN: the
// conditions that would make one are errors, thrown before anything is stored.
//
//   Add(0.1, 0.2)       -> 0x1.3333333333334p-2 (0.30000000000000004, as in double)
//   Divide(1, 3)        -> 0x1.5555555555555p-2
//   Divide(936.4, 7.8)  -> 0x1.e034834834834p+6, where double division gives ...835p+6:
//                          the quotient rounds to 64 bits onto a midpoint between two
//                          doubles, and from there to even
//   Multiply(1e308, 10) -> throws EOverflow
//   Divide(8, 0)        -> throws EZeroDivide
//   Divide(0, -0.0)     -> throws EInvalidOp
//   Multiply(1e-300, 1e-300) -> 0 (underflow is no error)

#include "calc/extended.h"

#include <cstdint>

namespace calc
{

// The operation codes: the calculator's state keeps the one that waits for its right
// operand, and tables of cases name the operation they compute with them.
enum TOperation : std::int32_t
{
    opNone = 0, // no operation: nothing waits
    opAdd = 1,
    opSubtract = 2,
    opMultiply = 3,
    opDivide = 4,
};

// Rounds an extended value to double, as storing it does. Throws EOverflow when the value
// lies beyond the range of a double (an infinity rather than the largest double would be
// stored), and EInvalidOp for a NaN. Subnormal results and zero are no error.
double StoreDouble(TExtended value);

double Add(double augend, double addend);
double Subtract(double minuend, double subtrahend);
double Multiply(double multiplicand, double multiplier);
// Throws EZeroDivide for a zero divisor (of either sign) and a non-zero dividend, and
// EInvalidOp when the dividend is zero as well.
double Divide(double dividend, double divisor);

} // namespace calc
