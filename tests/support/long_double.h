#pragma once
// Exact conversions between the extended type and long double, where long double holds every
// extended value: the x87 format itself (amd64, i386), or IEEE binary128 (arm64, s390x,
// riscv64), whose wider significand and exponent range hold each extended value, subnormals
// included. Through them the tests compare the calculator's own arithmetic and number text with
// the x87 unit and with glibc's strtold and printf; the program itself has no use for long
// double. Where it is double-double (ppc64el) or double (armhf), there are none.

#include "calc/extended.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && (defined(__x86_64__) || defined(__i386__))
#define SHISOKU_LONG_DOUBLE_IS_EXTENDED 1
#define SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED 1
#elif LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384 && defined(__SIZEOF_INT128__)
#define SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED 1
#endif

#ifdef SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED

namespace support
{

#ifdef SHISOKU_LONG_DOUBLE_IS_EXTENDED

// The x87 format in memory (little-endian): the significand, then sign and exponent.
[[nodiscard]] inline long double ToLongDouble(calc::TExtended value)
{
    long double result = 0;
    std::memcpy(&result, &value.significand, sizeof value.significand);
    std::memcpy(reinterpret_cast<unsigned char *>(&result) + sizeof value.significand, &value.sign_exponent,
                sizeof value.sign_exponent);
    return result;
}

[[nodiscard]] inline calc::TExtended ExtendedFromLongDouble(long double value)
{
    calc::TExtended result;
    std::memcpy(&result.significand, &value, sizeof result.significand);
    std::memcpy(&result.sign_exponent,
                reinterpret_cast<const unsigned char *>(&value) + sizeof result.significand,
                sizeof result.sign_exponent);
    return result;
}

#else

// IEEE binary128: the sign, the same 15-bit biased exponent, a 112-bit fraction without the
// leading bit. An extended normal value keeps its biased exponent; an extended subnormal
// (significand * 2^-16445) is the binary128 subnormal of fraction significand * 2^49.
namespace detail
{
__extension__ using TBits128 = unsigned __int128;
constexpr int kQuadFractionBits = 112;
constexpr int kQuadMinExponent = -16494; // of the last bit: the subnormal grid
} // namespace detail

[[nodiscard]] inline long double ToLongDouble(calc::TExtended value)
{
    using detail::TBits128;
    const TBits128 bits = (static_cast<TBits128>(value.sign_exponent) << detail::kQuadFractionBits) |
                          (static_cast<TBits128>(value.significand & ~calc::TExtended::kLeadingBit) << 49);
    long double result = 0;
    static_assert(sizeof result == sizeof bits);
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// Exact for every extended value; a binary128 value that is none is rounded to the nearest.
[[nodiscard]] inline calc::TExtended ExtendedFromLongDouble(long double value)
{
    using detail::TBits128;
    TBits128 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 127) != 0;
    const auto biased =
        static_cast<int>((bits >> detail::kQuadFractionBits) & calc::TExtended::kMaxBiasedExponent);
    const TBits128 fraction = bits & ((static_cast<TBits128>(1) << detail::kQuadFractionBits) - 1);
    if (biased == calc::TExtended::kMaxBiasedExponent)
    {
        if (fraction == 0)
        {
            return calc::TExtended::Infinity(negative);
        }
        return {calc::TExtended::kLeadingBit | (std::uint64_t{1} << 62) |
                    static_cast<std::uint64_t>(fraction >> 49),
                static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | calc::TExtended::kMaxBiasedExponent)};
    }
    const TBits128 significand =
        biased == 0 ? fraction : fraction | (static_cast<TBits128>(1) << detail::kQuadFractionBits);
    const int exponent =
        biased == 0 ? detail::kQuadMinExponent : biased - calc::TExtended::kBias - detail::kQuadFractionBits;
    return calc::RoundToExtended(negative,
                                 calc::TUint128{static_cast<std::uint64_t>(significand >> 64),
                                                static_cast<std::uint64_t>(significand)},
                                 exponent);
}

#endif

} // namespace support

#endif
