#include "calc/fpenv.h"

#include <cfenv>
#include <cfloat>

static_assert(LDBL_MANT_DIG == 64, "shisoku computes in the 80-bit extended format (x86-64 long double); "
                                   "see the README for other architectures");

namespace calc
{

void ResetFloatingPointEnvironment()
{
    // On x86-64 glibc this loads x87 control word 0x037F (64-bit precision, to nearest,
    // all masked) with an empty register stack and clear flags, and MXCSR 0x1F80.
    std::fesetenv(FE_DFL_ENV);
}

} // namespace calc
