#include "calc/fpenv.h"

#include <cfenv>

namespace calc
{

void ResetFloatingPointEnvironment()
{
    // On x86 glibc this loads x87 control word 0x037F (64-bit precision, to nearest, all
    // masked) with an empty register stack and clear flags, and MXCSR 0x1F80 where there is
    // SSE; elsewhere the unit's default: to nearest, all masked, no flag raised.
    std::fesetenv(FE_DFL_ENV);
}

} // namespace calc
