#include "numtext/numtext.h"

#include "calc/errors.h"
#include "numtext/powers_of_ten.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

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
    return c >= '0' && c <= '9';
}

// 10^0 ... 10^27, all exact in the 64-bit significand (5^27 < 2^63).
constexpr int kMaxExactPower = 27;
constexpr std::array<long double, kMaxExactPower + 1> kExactPowers = []
{
    std::array<long double, kMaxExactPower + 1> powers{};
    long double p = 1;
    for (auto &power : powers)
    {
        power = p;
        p *= 10;
    }
    return powers;
}();

// A decimal integer of up to 19 digits is exact in the 64-bit significand (10^19 < 2^64).
constexpr std::size_t kMaxExactDigits = 19;

// Significant digits kept for the general route. A midpoint between two neighbouring
// extended values has at most about 11,500 significant digits (those of 2^-16446 and its
// multiples), so a number cut after more digits than that, with one non-zero digit put
// after the cut when anything non-zero was cut off, rounds exactly as the whole number.
constexpr std::size_t kMaxKeptDigits = 16500;

// Decimal exponents (of the leading digit) beyond which the value is surely out of the
// extended range (about 1.19e4932) or surely rounds to zero (the least subnormal is about
// 3.6e-4951). Between the two, strtold decides.
constexpr std::int64_t kSurelyTooLarge = 4933;
constexpr std::int64_t kSurelyZero = -4970;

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

private:
    std::string_view integer_;
    std::string_view fraction_;
};

// The scaling by 128-bit powers of ten. A 128-bit power 10^q = P * 2^e (P in [2^127, 2^128),
// rounded down) is the product of an exact 10^r, r = q mod 55, and the tabled 10^(55k).
__extension__ typedef unsigned __int128 TUint128;

struct TPower128
{
    TUint128 significand; // in [2^127, 2^128)
    int exponent;
};

// 10^r = (5^r << shift) * 2^(r - shift) for r in [0, 55), exact: 5^54 < 2^128.
constexpr std::array<TPower128, detail::kPowerStep> kStepPowers = []
{
    std::array<TPower128, detail::kPowerStep> powers{};
    TUint128 five = 1;
    for (int r = 0; r < detail::kPowerStep; ++r)
    {
        int shift = 0;
        while ((five << shift) >> 127 == 0)
        {
            ++shift;
        }
        powers[static_cast<std::size_t>(r)] = {five << shift, r - shift};
        five *= 5;
    }
    return powers;
}();

// The 256-bit product a * b as its high and low 128 bits.
TUint128 Multiply(TUint128 a, TUint128 b, TUint128 &low)
{
    const auto a0 = static_cast<std::uint64_t>(a);
    const auto a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b);
    const auto b1 = static_cast<std::uint64_t>(b >> 64);
    const TUint128 p00 = static_cast<TUint128>(a0) * b0;
    const TUint128 p01 = static_cast<TUint128>(a0) * b1;
    const TUint128 p10 = static_cast<TUint128>(a1) * b0;
    const TUint128 p11 = static_cast<TUint128>(a1) * b1;
    const TUint128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    low = (middle << 64) | static_cast<std::uint64_t>(p00);
    return p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}

// mantissa * 10^power rounded to the nearest extended value, for 0 < mantissa < 2^64 and a
// power beyond +-27, when 128 bits decide the rounding; false otherwise, and strtold decides.
//
// 10^power is taken as P * 2^e with P rounded down twice (the tabled power, then the
// product with the exact step power), so the exact power lies in [P, P + 3) * 2^e. The
// 192-bit product M * P (M the mantissa shifted to its top bit) is then below the exact
// value by less than 3 * 2^64 < 2^66 units, that is less than 2^68 units of the 128 bits
// kept under the 64-bit significand (2^67 after the one-bit normalisation, and a margin).
// The rounding is certain unless those 128 bits lie less than 2^68 below one half; at or
// above one half the exact value lies above the midpoint, since no midpoint is a mantissa
// times 10^power beyond +-27 (5^28 > 2^65, and 5^28 does not divide a 64-bit mantissa).
// Results at the edges of the normal range are left to strtold as well.
bool ScaleBy128Bits(std::uint64_t mantissa, std::int64_t power, long double &result)
{
    std::int64_t k = power / detail::kPowerStep;
    if (power % detail::kPowerStep < 0)
    {
        --k;
    }
    const std::int64_t index = k - detail::kFirstPowerIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(detail::kPowersOfTen.size()))
    {
        return false;
    }
    const detail::TPowerOfTen &tabled = detail::kPowersOfTen[static_cast<std::size_t>(index)];
    const TPower128 &step = kStepPowers[static_cast<std::size_t>(power - k * detail::kPowerStep)];

    // P: the leading 128 bits of step * tabled, in [2^254, 2^256) before the cut.
    TUint128 low = 0;
    TUint128 p = Multiply(step.significand, (static_cast<TUint128>(tabled.high) << 64) | tabled.low, low);
    int e = step.exponent + tabled.exponent + 128;
    if (p >> 127 == 0)
    {
        p = (p << 1) | (low >> 127);
        --e;
    }

    // M * P, 192 bits in [2^190, 2^192): `top` holds the high 128 bits, `bottom` the rest.
    const int shift = std::countl_zero(mantissa);
    const std::uint64_t m = mantissa << shift;
    const TUint128 product_low = static_cast<TUint128>(m) * static_cast<std::uint64_t>(p);
    const TUint128 top = static_cast<TUint128>(m) * static_cast<std::uint64_t>(p >> 64) + (product_low >> 64);
    const auto bottom = static_cast<std::uint64_t>(product_low);

    // The 64-bit significand and the 128 bits under it.
    std::uint64_t significand = 0;
    TUint128 rest = 0;
    int exponent = e - shift; // of the product's last bit
    if (top >> 127 != 0)
    {
        significand = static_cast<std::uint64_t>(top >> 64);
        rest = (top << 64) | bottom;
        exponent += 128;
    }
    else
    {
        significand = static_cast<std::uint64_t>(top >> 63);
        rest = (top << 65) | (static_cast<TUint128>(bottom) << 1);
        exponent += 127;
    }
    // value = (significand + rest / 2^128) * 2^exponent; its leading bit is 2^(exponent + 63).
    if (exponent + 63 < LDBL_MIN_EXP - 1 || exponent + 63 > LDBL_MAX_EXP - 2)
    {
        return false; // subnormal, or the top binade where rounding up may overflow
    }

    constexpr TUint128 kHalf = static_cast<TUint128>(1) << 127;
    constexpr TUint128 kMargin = static_cast<TUint128>(1) << 68;
    if (rest >= kHalf)
    {
        // Above the midpoint: round up; a carry out of the significand makes it 2^63.
        if (++significand == 0)
        {
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    else if (rest > kHalf - kMargin)
    {
        return false; // the exact value may lie on either side of the midpoint
    }
    // Both factors of ldexp are exact and the result is normal: no rounding happens here.
    result = std::ldexp(static_cast<long double>(significand), exponent);
    return true;
}

// The value of digits[first, last] (a non-zero leading and trailing digit) times 10^power,
// rounded once to the nearest extended value; `too_large` when it lies beyond the range.
long double Scale(const TDigits &digits, std::size_t first, std::size_t last, std::int64_t power,
                  bool &too_large)
{
    too_large = false;
    const std::size_t count = last + 1 - first;
    std::uint64_t mantissa = 0;
    if (count <= kMaxExactDigits)
    {
        for (std::size_t k = first; k <= last; ++k)
        {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(digits[k] - '0');
        }
        if (power >= -kMaxExactPower && power <= kMaxExactPower)
        {
            // Both factors are exact, so one multiplication or division rounds correctly.
            const auto m = static_cast<long double>(mantissa);
            return power >= 0 ? m * kExactPowers[static_cast<std::size_t>(power)]
                              : m / kExactPowers[static_cast<std::size_t>(-power)];
        }
    }

    const std::int64_t leading = power + static_cast<std::int64_t>(count) - 1;
    if (leading > kSurelyTooLarge)
    {
        too_large = true;
        return 0;
    }
    if (leading < kSurelyZero)
    {
        return 0;
    }

    long double scaled = 0;
    if (count <= kMaxExactDigits && ScaleBy128Bits(mantissa, power, scaled))
    {
        return scaled;
    }

    // General route: glibc's strtold rounds a decimal string correctly. The string holds
    // only digits and an exponent, so no decimal point, and no locale, takes part; the C
    // locale is passed all the same.
    const std::size_t kept = count < kMaxKeptDigits ? count : kMaxKeptDigits;
    std::string normalised;
    normalised.reserve(kept + 24);
    for (std::size_t k = first; k < first + kept; ++k)
    {
        normalised += digits[k];
    }
    if (kept < count)
    {
        // The digits end in a non-zero digit, so something non-zero was cut off: one more
        // non-zero digit keeps the cut number on the same side of every midpoint.
        normalised += '1';
        power += static_cast<std::int64_t>(count - kept) - 1;
    }
    normalised += 'e';
    normalised += std::to_string(power);

    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const int saved_errno = errno;
    const long double value = strtold_l(normalised.c_str(), nullptr, c_locale);
    errno = saved_errno;
    too_large = std::isinf(value);
    return value;
}

} // namespace

long double TextToNumber(std::string_view text, char separator)
{
    const std::size_t n = text.size();
    std::size_t i = 0;

    while (i < n && text[i] == ' ')
    {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }

    const std::size_t integer_begin = i;
    while (i < n && IsDigit(text[i]))
    {
        ++i;
    }
    const std::size_t integer_end = i;
    bool has_separator = false;
    std::size_t fraction_begin = i;
    if (i < n && text[i] == separator)
    {
        has_separator = true;
        fraction_begin = ++i;
        while (i < n && IsDigit(text[i]))
        {
            ++i;
        }
    }
    const std::size_t fraction_end = i;
    if (integer_end == integer_begin && !has_separator)
    {
        Reject(text);
    }

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e'))
    {
        ++i;
        bool exponent_negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
        {
            exponent_negative = text[i] == '-';
            ++i;
        }
        // The digit that brings the exponent to 500 or more is the last one read; any
        // digit after it is left over and rejects the text ("1e5000").
        while (exponent < 500 && i < n && IsDigit(text[i]))
        {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponent_negative)
        {
            exponent = -exponent;
        }
    }

    while (i < n && text[i] == ' ')
    {
        ++i;
    }
    if (i != n)
    {
        Reject(text);
    }

    // The value is the mantissa digits as one integer times 10^(exponent - number of
    // fraction digits). Leading zeros do not count, and trailing zeros move into the power.
    const TDigits digits(text.substr(integer_begin, integer_end - integer_begin),
                         text.substr(fraction_begin, fraction_end - fraction_begin));
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0')
    {
        ++first;
    }
    if (first == digits.size())
    {
        return negative ? -0.0L : 0.0L;
    }
    std::size_t last = digits.size() - 1;
    while (digits[last] == '0')
    {
        --last;
    }
    const std::int64_t power = exponent - static_cast<std::int64_t>(fraction_end - fraction_begin) +
                               static_cast<std::int64_t>(digits.size() - 1 - last);

    bool too_large = false;
    const long double magnitude = Scale(digits, first, last, power, too_large);
    if (too_large)
    {
        Reject(text);
    }
    return negative ? -magnitude : magnitude;
}

} // namespace numtext
