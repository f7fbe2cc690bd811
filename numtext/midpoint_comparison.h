#pragma once
// The exact decision, the last stage of TextToNumber, for the texts whose scaled value lies
// too near a midpoint between two neighbouring extended values for its 192 bits to tell the
// side: x against the one midpoint m = (2 below + 1) * 2^(exponent - 1) that the scaling
// narrowed it down to, in big integers.

#include "digit_scanning.h"

#include <cstdint>

namespace numtext::detail
{

// -1, 0 or 1 as x, a decimal that the scaling did not decide (up to 19 digits with a power
// beyond +-27, or more digits without their trailing zeros), lies below, on or above the
// midpoint m = (2 below + 1) * 2^(exponent - 1).
int CompareWithMidpoint(const TDecimal &decimal, std::uint64_t below, int exponent);

} // namespace numtext::detail
