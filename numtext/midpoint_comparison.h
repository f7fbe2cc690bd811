#pragma once
// The exact decision, the last stage of TextToNumber, for the texts whose scaled value lies
// too near a midpoint between two neighbouring extended values for its 192 bits to tell the
// side: x against the one midpoint m = (2 below + 1) * 2^(exponent - 1) that the scaling
// narrowed it down to, in big integers.

#include "digit_scanning.h"

#include <cstdint>

namespace numtext::detail
{

// -1, 0 or 1 as x = mantissa * 10^power, a 64-bit mantissa and a power beyond +-27, lies
// below, on or above the midpoint m = (2 below + 1) * 2^(exponent - 1).
int CompareWithMidpoint(std::uint64_t mantissa, std::int64_t power, std::uint64_t below, int exponent);

// The same for any decimal, digit by digit against m's decimal expansion.
int CompareWithMidpoint(const TDecimal &decimal, std::uint64_t below, int exponent);

} // namespace numtext::detail
