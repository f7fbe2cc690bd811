#include "numtext/numtext.h"

#include "calc/errors.h"
#include "numtext/big_integer.h"
#include "numtext/powers_of_ten.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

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

// 5^0 ... 5^27: with its power of two, 10^p for p up to 27 is exact in 64 bits (5^27 < 2^63).
constexpr int kMaxExactPower = 27;
constexpr std::array<std::uint64_t, kMaxExactPower + 1> kPowersOfFive = []
{
    std::array<std::uint64_t, kMaxExactPower + 1> powers{};
    std::uint64_t p = 1;
    for (auto &power : powers)
    {
        power = p;
        p *= 5;
    }
    return powers;
}();

// A decimal integer of up to 19 digits fits 64 bits exactly (10^19 < 2^64).
constexpr std::size_t kMaxExactDigits = 19;

// Significant digits kept for the general route. A midpoint between two neighbouring
// extended values has at most about 11,500 significant digits (those of 2^-16446 and its
// multiples), so a number cut after more digits than that, with one non-zero digit put
// after the cut when anything non-zero was cut off, rounds exactly as the whole number.
constexpr std::size_t kMaxKeptDigits = 16500;

// Decimal exponents (of the leading digit) beyond which the value is surely out of the
// extended range (about 1.19e4932) or surely rounds to zero (the least subnormal is about
// 3.6e-4951). Between the two, the rounding decides.
constexpr std::int64_t kSurelyTooLarge = 4933;
constexpr std::int64_t kSurelyZero = -4970;

// The least and the greatest exponent of a leading bit in the normal range.
constexpr int kMinNormalLeading = 1 - calc::TExtended::kBias;
constexpr int kMaxLeading = calc::TExtended::kMaxBiasedExponent - 1 - calc::TExtended::kBias;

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
calc::TUint128 Multiply(const calc::TUint128 &a, const calc::TUint128 &b, calc::TUint128 &low)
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

// mantissa * 10^power rounded to the nearest extended value, for 0 < mantissa < 2^64 and a
// power beyond +-27, when 128 bits decide the rounding; nothing otherwise, and the general
// route decides.
//
// 10^power is taken as P * 2^e with P rounded down twice (the tabled power, then the
// product with the exact step power), so the exact power lies in [P, P + 3) * 2^e. The
// 192-bit product M * P (M the mantissa shifted to its top bit) is then below the exact
// value by less than 3 * 2^64 < 2^66 units, that is less than 2^68 units of the 128 bits
// kept under the 64-bit significand (2^67 after the one-bit normalisation, and a margin).
// The rounding is certain unless those 128 bits lie less than 2^68 below one half; at or
// above one half the exact value lies above the midpoint, since no midpoint is a mantissa
// times 10^power beyond +-27 (5^28 > 2^65, and 5^28 does not divide a 64-bit mantissa).
// Results at the edges of the normal range are left to the general route as well.
std::optional<calc::TExtended> ScaleBy128Bits(bool negative, std::uint64_t mantissa, std::int64_t power)
{
    std::int64_t k = power / detail::kPowerStep;
    if (power % detail::kPowerStep < 0)
    {
        --k;
    }
    const std::int64_t index = k - detail::kFirstPowerIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(detail::kPowersOfTen.size()))
    {
        return std::nullopt;
    }
    const detail::TPowerOfTen &tabled = detail::kPowersOfTen[static_cast<std::size_t>(index)];
    const TPower128 &step = kStepPowers[static_cast<std::size_t>(power - k * detail::kPowerStep)];

    // P: the leading 128 bits of step * tabled, in [2^254, 2^256) before the cut.
    calc::TUint128 low;
    calc::TUint128 p = Multiply(step.significand, {tabled.high, tabled.low}, low);
    int e = step.exponent + tabled.exponent + 128;
    if (p.high >> 63 == 0)
    {
        p = (p << 1) | (low >> 127);
        --e;
    }

    // M * P, 192 bits in [2^190, 2^192): `top` holds the high 128 bits, `bottom` the rest.
    const int shift = std::countl_zero(mantissa);
    const std::uint64_t m = mantissa << shift;
    const calc::TUint128 product_low = calc::Multiply64(m, p.low);
    const calc::TUint128 top = calc::Multiply64(m, p.high) + calc::TUint128{product_low.high};
    const std::uint64_t bottom = product_low.low;

    // The 64-bit significand and the 128 bits under it.
    std::uint64_t significand = 0;
    calc::TUint128 rest;
    int exponent = e - shift; // of the product's last bit
    if (top.high >> 63 != 0)
    {
        significand = top.high;
        rest = {top.low, bottom};
        exponent += 128;
    }
    else
    {
        significand = (top >> 63).low;
        rest = (calc::TUint128{top.low, bottom} << 1);
        exponent += 127;
    }
    // value = (significand + rest / 2^128) * 2^exponent; its leading bit is 2^(exponent + 63).
    if (exponent + 63 < kMinNormalLeading || exponent + 63 >= kMaxLeading)
    {
        return std::nullopt; // subnormal, or the top binade where rounding up may overflow
    }

    const calc::TUint128 kHalf = calc::TUint128{1} << 127;
    const calc::TUint128 kMargin = calc::TUint128{1} << 68;
    if (rest >= kHalf)
    {
        // Above the midpoint: round up; a carry out of the significand makes it 2^63.
        if (++significand == 0)
        {
            significand = calc::TExtended::kLeadingBit;
            ++exponent;
        }
    }
    else if (rest > kHalf - kMargin)
    {
        return std::nullopt; // the exact value may lie on either side of the midpoint
    }
    // Already rounded and normal: this only packs the significand and exponent.
    return calc::RoundToExtended(negative, significand, exponent);
}

// digits * 10^power rounded once to the nearest extended value, exactly, in big integers:
// with 10^power = 5^power * 2^power, the value is a / b * 2^exponent for integers a and b,
// and their quotient, scaled to 66 or 67 bits, with the remainder as the sticky fraction,
// rounds as the value does.
calc::TExtended ScaleExactly(bool negative, const TDigits &digits, std::size_t first, std::size_t kept,
                             bool cut, std::int64_t power)
{
    // The digits in chunks of 18, each below 10^18 < 2^63.
    constexpr std::size_t kChunk = 18;
    detail::TBigInteger a;
    for (std::size_t k = first; k < first + kept; k += kChunk)
    {
        const std::size_t end = std::min(k + kChunk, first + kept);
        std::uint64_t chunk = 0;
        std::uint64_t scale = 1;
        for (std::size_t j = k; j < end; ++j)
        {
            chunk = chunk * 10 + static_cast<std::uint64_t>(digits[j] - '0');
            scale *= 10;
        }
        a.MultiplyAdd(scale, chunk);
    }
    if (cut)
    {
        // Something non-zero was cut off: one more non-zero digit keeps the cut number on
        // the same side of every midpoint.
        a.MultiplyAdd(10, 1);
        --power;
    }

    detail::TBigInteger b(1);
    if (power >= 0)
    {
        a.MultiplyByPowerOfFive(static_cast<int>(power));
    }
    else
    {
        b.MultiplyByPowerOfFive(static_cast<int>(-power));
    }
    // a / b * 2^shift in [2^65, 2^67).
    const int shift = 66 - (a.BitLength() - b.BitLength());
    if (shift >= 0)
    {
        a.ShiftLeft(shift);
    }
    else
    {
        b.ShiftLeft(-shift);
    }
    const calc::TUint128 quotient = a.DivideWithSmallQuotient(b);
    return calc::RoundToExtended(negative, quotient, static_cast<int>(power) - shift, !a.IsZero());
}

// The value of digits[first, last] (a non-zero leading and trailing digit) times 10^power,
// negated when `negative`, rounded once to the nearest extended value: an infinity when it
// lies beyond the range.
calc::TExtended Scale(bool negative, const TDigits &digits, std::size_t first, std::size_t last,
                      std::int64_t power)
{
    const std::size_t count = last + 1 - first;
    std::uint64_t mantissa = 0;
    if (count <= kMaxExactDigits)
    {
        for (std::size_t k = first; k <= last; ++k)
        {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(digits[k] - '0');
        }
        if (power >= 0 && power <= kMaxExactPower)
        {
            // mantissa * 5^power * 2^power: below 2^127, exact, and rounded once.
            return calc::RoundToExtended(
                negative, calc::Multiply64(mantissa, kPowersOfFive[static_cast<std::size_t>(power)]),
                static_cast<int>(power));
        }
        if (power < 0 && power >= -kMaxExactPower)
        {
            // mantissa / 5^q * 2^-q with the mantissa shifted to its top bit and 64 places
            // more: a quotient of at least 65 bits, the remainder as the sticky fraction.
            const int shift = std::countl_zero(mantissa);
            std::uint64_t remainder = 0;
            const calc::TUint128 quotient = calc::DivideBy64(
                {mantissa << shift, 0}, kPowersOfFive[static_cast<std::size_t>(-power)], remainder);
            return calc::RoundToExtended(negative, quotient, static_cast<int>(power) - shift - 64,
                                         remainder != 0);
        }
    }

    const std::int64_t leading = power + static_cast<std::int64_t>(count) - 1;
    if (leading > kSurelyTooLarge)
    {
        return calc::TExtended::Infinity(negative);
    }
    if (leading < kSurelyZero)
    {
        return calc::TExtended::Zero(negative);
    }

    if (count <= kMaxExactDigits)
    {
        if (const std::optional<calc::TExtended> scaled = ScaleBy128Bits(negative, mantissa, power))
        {
            return *scaled;
        }
    }
    const std::size_t kept = count < kMaxKeptDigits ? count : kMaxKeptDigits;
    return ScaleExactly(negative, digits, first, kept, kept < count,
                        power + static_cast<std::int64_t>(count - kept));
}

} // namespace

calc::TExtended TextToExtended(std::string_view text, char separator)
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
        return calc::TExtended::Zero(negative);
    }
    std::size_t last = digits.size() - 1;
    while (digits[last] == '0')
    {
        --last;
    }
    const std::int64_t power = exponent - static_cast<std::int64_t>(fraction_end - fraction_begin) +
                               static_cast<std::int64_t>(digits.size() - 1 - last);

    const calc::TExtended value = Scale(negative, digits, first, last, power);
    if (!value.IsFinite())
    {
        Reject(text); // beyond the extended range
    }
    return value;
}

#ifdef SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED
long double TextToNumber(std::string_view text, char separator)
{
    return calc::ToLongDouble(TextToExtended(text, separator));
}
#endif

} // namespace numtext
