#include "numtext/numtext.h"

#include "calc/errors.h"

#include <array>
#include <cerrno>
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

// The value of digits[first, last] (a non-zero leading and trailing digit) times 10^power,
// rounded once to the nearest extended value; `too_large` when it lies beyond the range.
long double Scale(const TDigits &digits, std::size_t first, std::size_t last, std::int64_t power,
                  bool &too_large)
{
    too_large = false;
    const std::size_t count = last + 1 - first;
    if (count <= kMaxExactDigits && power >= -kMaxExactPower && power <= kMaxExactPower)
    {
        // Both factors are exact, so one multiplication or division rounds correctly.
        std::uint64_t mantissa = 0;
        for (std::size_t k = first; k <= last; ++k)
        {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(digits[k] - '0');
        }
        const auto m = static_cast<long double>(mantissa);
        return power >= 0 ? m * kExactPowers[static_cast<std::size_t>(power)]
                          : m / kExactPowers[static_cast<std::size_t>(-power)];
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
