#pragma once
// The floating-point environment of the calculator's arithmetic.
//
// Arithmetic runs with a 64-bit significand, rounding to nearest with ties to even. Invalid
// operation, division by zero and overflow are errors; underflow, denormal operands and
// inexact results are not.
//
// The calculator's own arithmetic and number text are integer work on the extended format
// (calc/extended.h): they do not depend on this environment and leave it as they find it.
// The three error conditions are found by testing operands and results (calc/arithmetic.h),
// not by unmasking processor traps: an unmasked trap would also fire inside the toolkit and
// the C library, which run on the same thread and do use the floating-point unit. The
// environment therefore keeps every exception masked, and a reset only has to clear what a
// failed key may have left behind.

#include <exception>

namespace calc
{

// Reinitialises the floating-point unit: all sticky flags cleared, all exceptions masked,
// rounding to nearest, and on x86 the x87 unit at 64-bit precision (glibc's FE_DFL_ENV).
// Run at start-up before any calculator code, and on the way out of every failed key.
void ResetFloatingPointEnvironment();

// Resets the floating-point environment when the scope it guards is left by an exception.
// A key procedure holds one for its whole body:
//
//     void TCalculator::EqualsKey()
//     {
//         const TFloatingPointGuard guard;
//         ...   // any throw from here on leaves with a freshly reset environment
//     }
class TFloatingPointGuard
{
public:
    TFloatingPointGuard() = default;
    TFloatingPointGuard(const TFloatingPointGuard &) = delete;
    TFloatingPointGuard &operator=(const TFloatingPointGuard &) = delete;
    ~TFloatingPointGuard()
    {
        if (std::uncaught_exceptions() > exceptions_on_entry_)
        {
            ResetFloatingPointEnvironment();
        }
    }

private:
    int exceptions_on_entry_ = std::uncaught_exceptions();
};

} // namespace calc
