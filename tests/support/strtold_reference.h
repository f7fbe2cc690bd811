#pragma once
// glibc's strtold as an independent reference for reading, where its result gives the
// correctly rounded extended value:
// - where long double is the x87 format (amd64, i386), strtold rounds to it directly, to
//   nearest with ties to even, subnormals and overflow included;
// - where it is IEEE binary128 (arm64, s390x, riscv64), strtold rounded downward and upward
//   gives, as the one of the two with an odd last bit when they differ, the value rounded to
//   odd at 113 bits; that rounds to the 64-bit significand exactly as the decimal does
//   (113 >= 64 + 2), and binary128's range and subnormals hold the extended ones. Rounding
//   strtold's to-nearest result a second time would not: near a 64-bit midpoint it is
//   wrong about half the time.
// Where long double is double-double (ppc64el) or double (armhf) there is no such reference,
// and the golden results (tests/extended/golden.txt) carry the x87's answers instead.

#include "calc/extended.h"
#include "support/long_double.h"

#include <cfenv>
#include <cstdlib>
#include <cstring>
#include <string>

// Only glibc's: mingw-w64's strtold (Windows) rounds some texts in the extended subnormal range
// to a value far off (a text of 1.2758e-4950, 3.5 times the smallest subnormal, to the smallest
// normal value, 2^-16382).
#if defined(SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED) && defined(__GLIBC__)
#define SHISOKU_HAS_STRTOLD_REFERENCE 1

namespace testing_text
{

// The text (with "." as separator, in the C locale) read by strtold as an extended value: an
// infinity where it lies beyond the extended range.
inline calc::TExtended StrtoldReference(const std::string &text)
{
#ifdef SHISOKU_LONG_DOUBLE_IS_EXTENDED
    return support::ExtendedFromLongDouble(std::strtold(text.c_str(), nullptr));
#else
    const int mode = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    const long double down = std::strtold(text.c_str(), nullptr);
    std::fesetround(FE_UPWARD);
    const long double up = std::strtold(text.c_str(), nullptr);
    std::fesetround(mode);
    // The last fraction bit of each; of two neighbours exactly one is odd. Past the largest
    // binary128 value one side is an infinity and the other the largest value, which is odd.
    unsigned char down_bytes[sizeof down];
    std::memcpy(down_bytes, &down, sizeof down);
    const bool down_odd =
        (down_bytes[__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 0 : sizeof down - 1] & 1U) != 0;
    const long double odd = down == up || down_odd ? down : up;
    return support::ExtendedFromLongDouble(odd);
#endif
}

} // namespace testing_text

#endif
