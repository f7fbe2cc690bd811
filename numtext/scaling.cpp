/*
 * Fills the table from which PowerOfTen answers by lookup instead of a 128-bit multiplication.
 */
#include "scaling.h"

namespace numtext::detail
{

constexpr TCachedPowers kCachedPowers = []
{
    TCachedPowers powers{};
    for (int q = kFirstCachedPower; q <= kLastCachedPower; ++q)
    {
        const TPower128 p = ComposedPowerOfTen(q);
        powers.significands[static_cast<std::size_t>(q - kFirstCachedPower)] = p.significand;
        // The exponents run from -1357 for 10^-370 to 969 for 10^330, so 16 bits hold them.
        powers.exponents[static_cast<std::size_t>(q - kFirstCachedPower)] =
            static_cast<std::int16_t>(p.exponent);
    }
    return powers;
}();

} // namespace numtext::detail
