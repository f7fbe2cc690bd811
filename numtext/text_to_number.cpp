#include "numtext/numtext.h"

#include "calc/errors.h"

#include "big_integer.h"
#include "powers_of_ten.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// How a decimal becomes the nearest extended value, x = digits * 10^power:
//
//   1. Up to 19 digits and a power from -27 to 27: one exact product or quotient with
//      5^|power| (10^power = 5^power * 2^power) and one rounding. Typed numbers end here.
//   2. Otherwise the leading 19 digits (a 64-bit integer) or 38 digits (128 bits) times
//      10^power as 192 bits from below, from a 128-bit power of ten: within 2^-60 of a unit
//      in the last place, which decides the rounding unless x lies that close to a midpoint
//      between two neighbouring extended values. Subnormal results round at their own
//      place, the subnormal grid 2^-16445, and results in the top binade may round up to
//      an overflow, both with the same bound. For more than 38 digits, the leading 38
//      digits w and w + 1 bracket x, and the step from w to w + 1 is below 2^-58 of a unit
//      in the last place: w's scaled value decides x too, unless it lies within 2^-57 of
//      a unit below a midpoint.
//   3. What 2 leaves undecided (about 2^-60 of random texts, and texts built to sit on or
//      next to a midpoint) is decided exactly: x against the one midpoint m that 2 narrowed
//      it down to, comparing the digits with m's decimal expansion, 19 digits at a time,
//      in big integers. No division: m is an odd number times a power of two, so its
//      digits come from multiplications by powers of five, of which only the first is
//      large (one tabled power of five times a short factor).

namespace numtext
{
namespace
{

[[noreturn]] void Reject(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 48);
    message += '\'';
    message += text;
    message += "' は浮動小数点数ではありません";
    throw calc::EConvertError(message);
}

bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// With its power of two, 10^p for p up to 27 is exact in 64 bits (5^27 < 2^63).
constexpr int kMaxExactPower = detail::kMaxFivePower64;
constexpr const auto &kPowersOfFive = detail::kSmallPowersOfFive;

// 10^0 ... 10^19.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = []
{
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto &power : powers)
    {
        power = p;
        p *= 10;
    }
    return powers;
}();

// A decimal integer of up to 19 digits fits 64 bits exactly (10^19 < 2^64), of up to 38
// digits 128 bits (10^38 < 2^127).
constexpr std::size_t kChunkDigits = 19;
constexpr std::size_t kWideDigits = 38;

// Decimal exponents (of the leading digit) beyond which the value surely lies beyond the
// extended range (10^4933 > 1.19e4932) or surely rounds to zero (10^-4951 is below half the
// least subnormal, 2^-16446 = 1.82e-4951). Between the two, the rounding decides.
constexpr std::int64_t kSurelyTooLarge = 4932;
constexpr std::int64_t kSurelyZero = -4952;

// The subnormal grid: the least exponent of a significand's last bit.
constexpr int kMinExponent = calc::TExtended::kMinExponent;

// ---- Reading the digits ----------------------------------------------------------------

// Eight bytes of text from p on as one word, in memory order.
std::uint64_t Load8(const char *p)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

constexpr std::uint64_t kEightZeros = 0x3030303030303030U; // "00000000"

// Whether eight bytes are all digits: each byte's high half is 3 and stays 3 with 6 added;
// a byte whose sum carries into the next one is no digit, and the carry only fails that
// next byte.
bool AreEightDigits(std::uint64_t bytes)
{
    return ((bytes & 0xf0f0f0f0f0f0f0f0U) | (((bytes + 0x0606060606060606U) & 0xf0f0f0f0f0f0f0f0U) >> 4)) ==
           0x3333333333333333U;
}

// The value of eight digits, the first the most significant: pairs, then fours, then the
// eight, each step a multiplication that adds ten (100, 10^4) times the more significant
// half to the other (the first digit in the lowest byte, as memory holds it on a
// little-endian processor; a big-endian one swaps the bytes first).
std::uint32_t EightDigits(std::uint64_t bytes)
{
    if constexpr (std::endian::native == std::endian::big)
    {
        bytes = __builtin_bswap64(bytes);
    }
    bytes = ((bytes & 0x0f0f0f0f0f0f0f0fU) * 2561) >> 8;
    bytes = ((bytes & 0x00ff00ff00ff00ffU) * 6553601) >> 16;
    return static_cast<std::uint32_t>(((bytes & 0x0000ffff0000ffffU) * 42949672960001U) >> 32);
}

// The first byte from p on that is no digit, eight bytes at a time while all are digits.
// Out of line: only texts of more than 19 digits come here.
[[gnu::noinline]] const char *SkipDigits(const char *p, const char *end)
{
    while (end - p >= 8 && AreEightDigits(Load8(p)))
    {
        p += 8;
    }
    while (p != end && IsDigit(*p))
    {
        ++p;
    }
    return p;
}

// Long runs of digits eight at a time into the value (times 10^8 plus them) while eight
// digits stand before `stop`; returns where they end. Out of line: no typed number is that
// long.
[[gnu::noinline]] const char *ReadEightDigitsAtATime(const char *p, const char *stop, std::uint64_t &value)
{
    std::uint64_t v = value;
    while (stop - p >= 8 && AreEightDigits(Load8(p)))
    {
        v = v * 100000000 + EightDigits(Load8(p));
        p += 8;
    }
    value = v;
    return p;
}

// The digits from p on: the first 19 go into the mantissa (times ten plus the digit), the
// rest are skipped. Returns the first byte after them.
inline const char *ReadDigits(const char *p, const char *end, std::uint64_t &mantissa)
{
    const auto room = static_cast<std::ptrdiff_t>(kChunkDigits);
    const char *const stop = end - p > room ? p + room : end;
    std::uint64_t value = mantissa; // a local: the text's bytes could alias the reference
    if (stop - p >= 16)
    {
        p = ReadEightDigitsAtATime(p, stop, value);
    }
    for (; p != stop && IsDigit(*p); ++p)
    {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    mantissa = value;
    return p == stop && p != end ? SkipDigits(p, end) : p;
}

// The number of zeros that digits begin with, and that they end with, eight at a time.
std::size_t LeadingZeros(std::string_view digits)
{
    std::size_t k = 0;
    while (digits.size() - k >= 8 && Load8(digits.data() + k) == kEightZeros)
    {
        k += 8;
    }
    while (k < digits.size() && digits[k] == '0')
    {
        ++k;
    }
    return k;
}

std::size_t TrailingZeros(std::string_view digits)
{
    std::size_t k = 0;
    while (digits.size() - k >= 8 && Load8(digits.data() + digits.size() - k - 8) == kEightZeros)
    {
        k += 8;
    }
    while (k < digits.size() && digits[digits.size() - 1 - k] == '0')
    {
        ++k;
    }
    return k;
}

// The mantissa digits: the integer digits followed by the fraction digits, read in place.
class TDigits
{
public:
    TDigits(std::string_view integer, std::string_view fraction) : integer_(integer), fraction_(fraction) {}
    [[nodiscard]] std::size_t size() const { return integer_.size() + fraction_.size(); }
    [[nodiscard]] char operator[](std::size_t k) const
    {
        return k < integer_.size() ? integer_[k] : fraction_[k - integer_.size()];
    }
    // The `count` digits from `first` on (count at most 19) as an integer.
    [[nodiscard]] std::uint64_t Chunk(std::size_t first, std::size_t count) const
    {
        std::uint64_t value = 0;
        std::size_t k = first;
        const std::size_t end = first + count;
        // Eight at a time where they stand together on one side of the separator.
        for (; end - k >= 8 && (k + 8 <= integer_.size() || k >= integer_.size()); k += 8)
        {
            const char *const p =
                k < integer_.size() ? integer_.data() + k : fraction_.data() + (k - integer_.size());
            value = value * 100000000 + EightDigits(Load8(p));
        }
        for (; k < end; ++k)
        {
            value = value * 10 + static_cast<std::uint64_t>((*this)[k] - '0');
        }
        return value;
    }

private:
    std::string_view integer_;
    std::string_view fraction_;
};

// A non-zero decimal as its significant digits: x = digits[first, first + count) * 10^power,
// the first and the last of those digits non-zero.
struct TDecimal
{
    bool negative;
    TDigits digits;
    std::size_t first;
    std::size_t count;
    std::int64_t power;
};

// The decimal of the digits and the exponent, without leading and trailing zeros; count 0
// for a zero.
TDecimal Significant(bool negative, std::string_view integer, std::string_view fraction,
                     std::int64_t exponent)
{
    const TDigits digits(integer, fraction);
    std::size_t first = LeadingZeros(integer);
    if (first == integer.size())
    {
        first += LeadingZeros(fraction);
    }
    if (first == digits.size())
    {
        return {negative, digits, first, 0, 0};
    }
    std::size_t trailing = TrailingZeros(fraction);
    if (trailing == fraction.size())
    {
        trailing += TrailingZeros(integer);
    }
    const std::int64_t power =
        exponent - static_cast<std::int64_t>(fraction.size()) + static_cast<std::int64_t>(trailing);
    return {negative, digits, first, digits.size() - trailing - first, power};
}

// ---- 2. Scaling by 128-bit powers of ten --------------------------------------------------

// A 128-bit power 10^q = P * 2^e (P in [2^127, 2^128), rounded down) is the product of an
// exact 10^r, r = q mod 55, and the tabled 10^(55k).
struct TPower128
{
    calc::TUint128 significand; // in [2^127, 2^128)
    int exponent;
};

// 10^r = (5^r << shift) * 2^(r - shift) for r in [0, 55), exact: 5^54 < 2^128.
constexpr std::array<TPower128, detail::kPowerStep> kStepPowers = []
{
    std::array<TPower128, detail::kPowerStep> powers{};
    calc::TUint128 five = 1;
    for (int r = 0; r < detail::kPowerStep; ++r)
    {
        const int shift = calc::CountLeadingZeros(five);
        powers[static_cast<std::size_t>(r)] = {five << shift, r - shift};
        // five * 5 = (five << 2) + five: 5^54 still fits.
        five = (five << 2) + five;
    }
    return powers;
}();

// The 256-bit product a * b as its high and low 128 bits.
constexpr calc::TUint128 Multiply(const calc::TUint128 &a, const calc::TUint128 &b, calc::TUint128 &low)
{
    const calc::TUint128 p00 = calc::Multiply64(a.low, b.low);
    const calc::TUint128 p01 = calc::Multiply64(a.low, b.high);
    const calc::TUint128 p10 = calc::Multiply64(a.high, b.low);
    const calc::TUint128 p11 = calc::Multiply64(a.high, b.high);
    const calc::TUint128 middle =
        calc::TUint128{p00.high} + calc::TUint128{p01.low} + calc::TUint128{p10.low};
    low = {middle.low, p00.low};
    return p11 + calc::TUint128{p01.high} + calc::TUint128{p10.high} + calc::TUint128{middle.high};
}

// 10^power for a power from -5005 to 5004 (the table's reach), rounded down twice (the
// tabled power, then the product with the exact step power): the exact power lies in
// [P, P + 3) * 2^e, as the step power is below 2^128 and the cut loses less than a unit.
constexpr TPower128 ComposedPowerOfTen(int power)
{
    int k = power / detail::kPowerStep;
    if (power % detail::kPowerStep < 0)
    {
        --k;
    }
    const detail::TPowerOfTen &tabled =
        detail::kPowersOfTen[static_cast<std::size_t>(k - detail::kFirstPowerIndex)];
    const TPower128 &step = kStepPowers[static_cast<std::size_t>(power - k * detail::kPowerStep)];
    // The leading 128 bits of step * tabled, in [2^254, 2^256) before the cut.
    calc::TUint128 low;
    calc::TUint128 p = Multiply(step.significand, {tabled.high, tabled.low}, low);
    int e = step.exponent + tabled.exponent + 128;
    if (p.high >> 63 == 0)
    {
        p = (p << 1) | (low >> 127);
        --e;
    }
    return {p, e};
}

// The same powers for the texts of a double's range, computed once, here at compile time.
constexpr int kFirstCachedPower = -370;
constexpr int kLastCachedPower = 330;
struct TCachedPowers
{
    std::array<calc::TUint128, kLastCachedPower - kFirstCachedPower + 1> significands;
    std::array<std::int16_t, kLastCachedPower - kFirstCachedPower + 1> exponents;
};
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

TPower128 PowerOfTen(int power)
{
    if (power >= kFirstCachedPower && power <= kLastCachedPower)
    {
        const auto k = static_cast<std::size_t>(power - kFirstCachedPower);
        return {kCachedPowers.significands[k], kCachedPowers.exponents[k]};
    }
    return ComposedPowerOfTen(power);
}

// x, or a value below it, as (significand + rest / 2^128) * 2^exponent with the
// significand's top bit set: 192 bits, below x by less than 2^68 units of the rest's last
// place, that is by less than 2^-122 of x.
struct TScaled
{
    std::uint64_t significand;
    calc::TUint128 rest;
    int exponent; // of the significand's last bit
};

// mantissa * 10^power for a non-zero 64-bit mantissa. With M the mantissa shifted to its
// top bit, M * P (192 bits) lies below the exact value by less than 3M < 3 * 2^64 units of
// its last place, 6 * 2^64 < 2^67 after a one-bit normalisation.
TScaled Scale(std::uint64_t mantissa, int power)
{
    const TPower128 p = PowerOfTen(power);
    const int shift = std::countl_zero(mantissa);
    const std::uint64_t m = mantissa << shift;
    const calc::TUint128 product_low = calc::Multiply64(m, p.significand.low);
    const calc::TUint128 top = calc::Multiply64(m, p.significand.high) + calc::TUint128{product_low.high};
    const std::uint64_t bottom = product_low.low;
    const int exponent = p.exponent - shift + 128;
    if (top.high >> 63 != 0)
    {
        return {top.high, {top.low, bottom}, exponent};
    }
    return {(top >> 63).low, calc::TUint128{top.low, bottom} << 1, exponent - 1};
}

// The same for a 128-bit mantissa below 2^127: the 256-bit product cut to its leading 192
// bits lies below the exact value by less than 3 * 2^128 / 2^64 + 1 units of its last
// place, 6 * 2^64 + 2 < 2^67 after the normalisation.
TScaled Scale(const calc::TUint128 &mantissa, int power)
{
    const TPower128 p = PowerOfTen(power);
    const int shift = calc::CountLeadingZeros(mantissa);
    calc::TUint128 low;
    const calc::TUint128 high = Multiply(mantissa << shift, p.significand, low);
    const int exponent = p.exponent - shift + 192;
    if (high.high >> 63 != 0)
    {
        return {high.high, {high.low, low.high}, exponent};
    }
    return {(high >> 63).low, (calc::TUint128{high.low, low.high} << 1) | (low >> 127), exponent - 1};
}

// Where the rounding of a scaled value leaves it: the value lies in [below, below + 1) *
// 2^exponent on the grid of the result (the 64-bit significand's last place, or 2^-16445
// for a subnormal), and rounds to `below` or `below + 1`, or may round either way.
enum class TDirection
{
    kDown,
    kUp,
    kUndecided,
};

struct TRounding
{
    std::uint64_t below;
    int exponent;
    TDirection direction;
};

// How far below x a scaled value lies at most, in units of its rest: for the value of all
// of a text's digits, and for that of its leading 38 when more were cut (see ScaleLong).
const calc::TUint128 kMargin = calc::TUint128{1} << 68;
const calc::TUint128 kCutMargin = calc::TUint128{1} << 71;

// Rounds a scaled value, which lies below x by less than `margin` units of its rest. With
// the rest against one half (H): above H, x is above the midpoint; at or below H - margin,
// x is below it. In between, or exactly at H (where x may be a midpoint itself), the 192
// bits do not decide.
TRounding Round(const TScaled &scaled, const calc::TUint128 &margin)
{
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

// below (+ 1 when `up`) * 2^exponent as an extended value: a subnormal below 2^63 (then the
// exponent is the least), an infinity from 2^16384 on.
calc::TExtended Pack(bool negative, std::uint64_t below, int exponent, bool up)
{
    const std::uint16_t sign = negative ? 0x8000U : 0U;
    std::uint64_t significand = below;
    if (up && ++significand == 0)
    {
        // A carry out of the significand makes it 2^63, one place up.
        significand = calc::TExtended::kLeadingBit;
        ++exponent;
    }
    if (significand < calc::TExtended::kLeadingBit)
    {
        return {significand, sign}; // a subnormal, or zero; the carry into 2^63 is the least normal
    }
    const int biased = exponent + 63 + calc::TExtended::kBias;
    if (biased >= calc::TExtended::kMaxBiasedExponent)
    {
        return calc::TExtended::Infinity(negative);
    }
    return {significand, static_cast<std::uint16_t>(sign | biased)};
}

// (magnitude + f) * 2^exponent rounded to the nearest extended value, ties to even, for a
// non-zero magnitude whose value lies well inside the normal range (that of up to 19 digits
// times 10^p, |p| <= 27); f is 0, or with `sticky` a fraction strictly between 0 and 1 of the
// magnitude's last unit, which then has at least 65 bits.
calc::TExtended RoundNormal(bool negative, const calc::TUint128 &magnitude, int exponent, bool sticky)
{
    const std::uint16_t sign = negative ? 0x8000U : 0U;
    if (magnitude.high == 0)
    {
        // At most 64 bits: exact.
        const int shift = std::countl_zero(magnitude.low);
        return {magnitude.low << shift,
                static_cast<std::uint16_t>(sign | (exponent - shift + 63 + calc::TExtended::kBias))};
    }
    // The leading 64 bits and the 64 under them, against one half.
    const int shift = std::countl_zero(magnitude.high);
    const calc::TUint128 normalised = magnitude << shift;
    std::uint64_t significand = normalised.high;
    int last = exponent + 64 - shift; // of the significand's last bit
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t rest = normalised.low;
    if (rest > kHalf || (rest == kHalf && (sticky || (significand & 1U) != 0)))
    {
        if (++significand == 0)
        {
            significand = calc::TExtended::kLeadingBit;
            ++last;
        }
    }
    return {significand, static_cast<std::uint16_t>(sign | (last + 63 + calc::TExtended::kBias))};
}

// ---- 3. The exact decision --------------------------------------------------------------

// The `count` digits from the first significant one on, as an integer.
detail::TBigInteger Leading(const TDecimal &decimal, std::size_t count)
{
    detail::TBigInteger value;
    for (std::size_t k = 0; k < count; k += kChunkDigits)
    {
        const std::size_t length = std::min(kChunkDigits, count - k);
        value.MultiplyAdd(kPowersOfTen[length], decimal.digits.Chunk(decimal.first + k, length));
    }
    return value;
}

// -1, 0 or 1 as the integer x = digits * 10^power (power >= 0) lies below, on or above
// m = n * 2^t: digits * 5^power * 2^power against n * 2^t.
int CompareInteger(detail::TBigInteger digits, std::int64_t power, const calc::TUint128 &n, std::int64_t t)
{
    digits.MultiplyByPowerOfFive(static_cast<int>(power));
    detail::TBigInteger midpoint(n);
    if (power > t)
    {
        digits.ShiftLeft(static_cast<int>(power - t));
    }
    else
    {
        midpoint.ShiftLeft(static_cast<int>(t - power));
    }
    return Compare(digits, midpoint);
}

// The same for x = mantissa * 10^power, a 64-bit mantissa and a power beyond +-27, against
// the midpoint m = n * 2^t, n = 2 below + 1 and t = exponent - 1. For a negative power,
// x = mantissa / 10^q (q = -power) against m is mantissa * 2^(-t - q) against n * 5^q,
// where -t - q > 0: n * 5^q > 5^28 > 2^64 > mantissa, and x lies within an ulp of m.
int CompareWithMidpoint(std::uint64_t mantissa, std::int64_t power, std::uint64_t below, int exponent)
{
    const calc::TUint128 n = (calc::TUint128{below} << 1) | calc::TUint128{1};
    const std::int64_t t = exponent - 1;
    if (power >= 0)
    {
        return CompareInteger(detail::TBigInteger(mantissa), power, n, t);
    }
    detail::TBigInteger scaled(n);
    scaled.MultiplyByPowerOfFive(static_cast<int>(-power));
    detail::TBigInteger shifted(mantissa);
    shifted.ShiftLeft(static_cast<int>(-t + power));
    return Compare(shifted, scaled);
}

// -1, 0 or 1 as x lies below, on or above the midpoint m = (2 below + 1) * 2^(exponent - 1).
//
// With x = 0.d1 d2 d3 ... * 10^e: if x is an integer, the two integers x and m compare
// directly (x has at most 4,933 digits). Otherwise the leading digits down to 10^K, K <= 0
// (19 digits, or the integer part when it is longer), are an integer D against
// m * 10^-K = N * 5^-K * 2^(t - K), N = 2 below + 1 and t = exponent - 1: a number Z /
// 2^s whose integer part D must equal for the next 19 digits to matter. Those compare with
// the integer part of the fraction times 10^19: (Z mod 2^s) * 5^19 / 2^(s - 19), and so on,
// the fraction losing 19 bits at each step, until the digits differ, the text ends, or the
// fraction is zero: m has no digits further on, and any digit left (the last one is not 0)
// puts x above it. So at most about 11,500 digits (the midpoints next to 2^-16445) are
// compared, and the large factor is 5^-K once, K >= -4970.
int CompareWithMidpoint(const TDecimal &decimal, std::uint64_t below, int exponent)
{
    const calc::TUint128 n = (calc::TUint128{below} << 1) | calc::TUint128{1};
    const std::int64_t t = exponent - 1;
    if (decimal.power >= 0)
    {
        return CompareInteger(Leading(decimal, decimal.count), decimal.power, n, t);
    }

    const std::int64_t e = decimal.power + static_cast<std::int64_t>(decimal.count);
    const std::size_t taken = std::min<std::size_t>(
        decimal.count, static_cast<std::size_t>(std::max<std::int64_t>(e, kChunkDigits)));
    const std::int64_t k = e - static_cast<std::int64_t>(taken); // at most 0
    detail::TBigInteger fraction(n);
    fraction.MultiplyByPowerOfFive(static_cast<int>(-k));
    std::int64_t s = k - t;
    detail::TBigInteger integer;
    if (s > 0)
    {
        fraction.SplitAt(static_cast<int>(s), integer);
    }
    else
    {
        fraction.ShiftLeft(static_cast<int>(-s));
        integer = fraction;
        fraction = detail::TBigInteger();
        s = 0;
    }
    if (const int versus = Compare(Leading(decimal, taken), integer); versus != 0)
    {
        return versus;
    }

    for (std::size_t position = taken;; position += kChunkDigits)
    {
        if (position >= decimal.count)
        {
            return fraction.IsZero() ? 0 : -1; // the text ends: x is m's digits so far
        }
        if (fraction.IsZero())
        {
            return 1; // m ends: a non-zero digit of x is left
        }
        const std::size_t length = std::min(kChunkDigits, decimal.count - position);
        const std::uint64_t chunk =
            decimal.digits.Chunk(decimal.first + position, length) * kPowersOfTen[kChunkDigits - length];
        fraction.MultiplyAdd(kPowersOfFive[kChunkDigits], 0);
        std::uint64_t expected = 0;
        if (s > static_cast<std::int64_t>(kChunkDigits))
        {
            s -= static_cast<std::int64_t>(kChunkDigits);
            expected = fraction.TakeBitsAbove(static_cast<int>(s));
        }
        else
        {
            // The fraction's last bits: fraction * 10^19 / 2^s is an integer, below 10^19.
            expected = fraction.TakeBitsAbove(0) << (static_cast<std::int64_t>(kChunkDigits) - s);
            s = 0;
        }
        if (chunk != expected)
        {
            return chunk < expected ? -1 : 1;
        }
    }
}

// The rounding of a scaled value that did not decide, decided by x against the midpoint
// above `below`: -1, 0 or 1 as x lies below, on or above it.
calc::TExtended Decide(bool negative, const TRounding &rounding, int versus)
{
    const bool up = versus > 0 || (versus == 0 && (rounding.below & 1U) != 0);
    return Pack(negative, rounding.below, rounding.exponent, up);
}

calc::TExtended RoundExactly(const TDecimal &decimal, const TRounding &rounding)
{
    return Decide(decimal.negative, rounding,
                  CompareWithMidpoint(decimal, rounding.below, rounding.exponent));
}

// ---- The routes ---------------------------------------------------------------------------

// More than 19 significant digits (decimal.count > 19).
calc::TExtended ScaleLong(const TDecimal &decimal)
{
    const std::int64_t leading = decimal.power + static_cast<std::int64_t>(decimal.count) - 1;
    if (leading > kSurelyTooLarge)
    {
        return calc::TExtended::Infinity(decimal.negative);
    }
    if (leading < kSurelyZero)
    {
        return calc::TExtended::Zero(decimal.negative);
    }
    // The leading 38 digits (or all) as w, and the power that goes with them.
    const std::size_t taken = std::min(decimal.count, kWideDigits);
    const std::uint64_t high = decimal.digits.Chunk(decimal.first, kChunkDigits);
    const std::uint64_t low = decimal.digits.Chunk(decimal.first + kChunkDigits, taken - kChunkDigits);
    const calc::TUint128 w = calc::Multiply64(high, kPowersOfTen[taken - kChunkDigits]) + calc::TUint128{low};
    const int power = static_cast<int>(leading - static_cast<std::int64_t>(taken - 1));

    // When digits were cut (the last of them not 0), w < x < w + 1 (times 10^power): x lies
    // above w's scaled value, as w's exact value does, by less than the step to w + 1 more.
    // That step is the exact value over w, below 2^192 / 10^37 < 2^70 units of the rest: so
    // x rounds as w does unless w's rest lies within 2^68 + 2^70 < 2^71 below one half. Up
    // is up for both: the next midpoint lies a whole unit further.
    const bool cut = taken < decimal.count;
    const TRounding rounding = Round(Scale(w, power), cut ? kCutMargin : kMargin);
    if (rounding.direction == TDirection::kUndecided)
    {
        // x lies within 10^-37 of itself above w: the midpoint next to w's place is x's.
        return RoundExactly(decimal, rounding);
    }
    return Pack(decimal.negative, rounding.below, rounding.exponent, rounding.direction == TDirection::kUp);
}

// Up to 19 digits as one integer, mantissa * 10^power, mantissa not 0.
calc::TExtended ScaleShort(bool negative, std::uint64_t mantissa, std::int64_t power)
{
    if (power >= 0 && power <= kMaxExactPower)
    {
        // mantissa * 5^power * 2^power: below 2^127, exact, and rounded once.
        return RoundNormal(negative,
                           calc::Multiply64(mantissa, kPowersOfFive[static_cast<std::size_t>(power)]),
                           static_cast<int>(power), false);
    }
    if (power < 0 && power >= -kMaxExactPower)
    {
        // mantissa / 5^q * 2^-q with the mantissa shifted to its top bit and 64 places more:
        // a quotient of at least 65 bits (5^q < 2^63), the remainder as the sticky fraction.
        const int shift = std::countl_zero(mantissa);
        std::uint64_t remainder = 0;
        const calc::TUint128 quotient = calc::DivideBy64(
            {mantissa << shift, 0}, kPowersOfFive[static_cast<std::size_t>(-power)], remainder);
        return RoundNormal(negative, quotient, static_cast<int>(power) - shift - 64, remainder != 0);
    }
    // The leading digit's exponent lies in [power, power + 18]; the scaling's rounding
    // finds an overflow or a zero inside the margins.
    if (power > kSurelyTooLarge)
    {
        return calc::TExtended::Infinity(negative);
    }
    if (power + 18 < kSurelyZero)
    {
        return calc::TExtended::Zero(negative);
    }
    // Beyond +-27 no mantissa times 10^power is a midpoint or an extended value: 5^28 >
    // 2^65 and 5^28 does not divide a 64-bit mantissa. So the scaled value is never on the
    // midpoint itself.
    const TRounding rounding = Round(Scale(mantissa, static_cast<int>(power)), kMargin);
    if (rounding.direction != TDirection::kUndecided)
    {
        return Pack(negative, rounding.below, rounding.exponent, rounding.direction == TDirection::kUp);
    }
    return Decide(negative, rounding,
                  CompareWithMidpoint(mantissa, power, rounding.below, rounding.exponent));
}

// More than 19 digits, leading and trailing zeros among them. Out of line, so that reading
// a short text does not pay for the registers of this route.
[[gnu::noinline]] calc::TExtended ScaleDigits(bool negative, std::string_view integer,
                                              std::string_view fraction, std::int64_t exponent)
{
    // Leading zeros do not count, and trailing zeros move into the power.
    const TDecimal decimal = Significant(negative, integer, fraction, exponent);
    if (decimal.count == 0)
    {
        return calc::TExtended::Zero(negative);
    }
    if (decimal.count <= kChunkDigits)
    {
        return ScaleShort(negative, decimal.digits.Chunk(decimal.first, decimal.count), decimal.power);
    }
    return ScaleLong(decimal);
}

} // namespace

calc::TExtended TextToNumber(std::string_view text, char separator)
{
    const char *p = text.data();
    const char *const end = p + text.size();

    while (p != end && *p == ' ')
    {
        ++p;
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }

    // The digits, accumulated as one integer on the way: exact while there are at most 19
    // of them (10^19 < 2^64), leading zeros included; beyond, the integer is not used.
    std::uint64_t mantissa = 0;
    const char *const integer_begin = p;
    p = ReadDigits(p, end, mantissa);
    const char *const integer_end = p;
    const char *fraction_begin = p;
    bool has_separator = false;
    if (p != end && *p == separator)
    {
        has_separator = true;
        fraction_begin = ++p;
        p = ReadDigits(p, end, mantissa);
    }
    const char *const fraction_end = p;
    if (integer_end == integer_begin && !has_separator)
    {
        Reject(text);
    }

    std::int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e'))
    {
        ++p;
        bool exponent_negative = false;
        if (p != end && (*p == '+' || *p == '-'))
        {
            exponent_negative = *p == '-';
            ++p;
        }
        // The digit that brings the exponent to 500 or more is the last one read; any
        // digit after it is left over and rejects the text ("1e5000").
        while (exponent < 500 && p != end && IsDigit(*p))
        {
            exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (exponent_negative)
        {
            exponent = -exponent;
        }
    }

    while (p != end && *p == ' ')
    {
        ++p;
    }
    if (p != end)
    {
        Reject(text);
    }

    const std::string_view integer(integer_begin, static_cast<std::size_t>(integer_end - integer_begin));
    const std::string_view fraction(fraction_begin, static_cast<std::size_t>(fraction_end - fraction_begin));
    calc::TExtended value;
    if (integer.size() + fraction.size() <= kChunkDigits)
    {
        if (mantissa == 0)
        {
            return calc::TExtended::Zero(negative);
        }
        value = ScaleShort(negative, mantissa, exponent - static_cast<std::int64_t>(fraction.size()));
    }
    else
    {
        value = ScaleDigits(negative, integer, fraction, exponent);
    }
    if (!value.IsFinite())
    {
        Reject(text); // beyond the extended range
    }
    return value;
}

} // namespace numtext
