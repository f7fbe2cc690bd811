#include "scaling.h"

#include "calc/extended.h"

namespace numtext::detail
{

constexpr TCachedPowers kCachedPowers = []
{
    TCachedPowers powers{};
    for (int q = kFirstCachedPower; q <= kLastCachedPower; ++q)
    {
        const TPower128 p = ComposedPowerOfTen(q);
        powers.significands[static_cast<std::size_t>(q - kFirstCachedPower)] = p.significand;
        powers.exponents[static_cast<std::size_t>(q - kFirstCachedPower)] =
            static_cast<std::int16_t>(p.exponent);
    }
    return powers;
}();

TRounding Round(const TScaled &scaled, const calc::TUint128 &margin)
{
    // The subnormal grid: the least exponent of a significand's last bit.
    constexpr int kMinExponent = calc::TExtended::kMinExponent;
    std::uint64_t below = scaled.significand;
    calc::TUint128 rest = scaled.rest;
    int exponent = scaled.exponent;
    if (exponent < kMinExponent)
    {
        // A subnormal: the grid is 2^-16445, `shift` places up. Shifted, the 192 bits lie
        // below x by less than 2^68 / 2^shift + 1 units, within the same bound. Below 10^-4970
        // (2^-16510) no text gets here, so the shift stays below 192.
        const int shift = kMinExponent - exponent;
        exponent = kMinExponent;
        if (shift >= 128)
        {
            rest = calc::TUint128{below} >> (shift - 128);
            below = 0;
        }
        else if (shift >= 64)
        {
            rest =
                calc::TUint128{below >> (shift - 64), (calc::TUint128{below, rest.high} >> (shift - 64)).low};
            below = 0;
        }
        else
        {
            rest = calc::TUint128{(calc::TUint128{below, rest.high} >> shift).low,
                                  (calc::TUint128{rest.high, rest.low} >> shift).low};
            below >>= shift;
        }
    }
    const calc::TUint128 kHalf = calc::TUint128{1} << 127;
    TDirection direction = TDirection::kDown;
    if (rest > kHalf)
    {
        direction = TDirection::kUp;
    }
    else if (rest > kHalf - margin)
    {
        direction = TDirection::kUndecided;
    }
    return {below, exponent, direction};
}

} // namespace numtext::detail
