/*
 * Trims the zeros at both ends of a mantissa split at the separator, counting them in place across
 * its two parts, and works out the power of ten of the last digit kept.
 */
#include "digit_scanning.h"

namespace numtext::detail
{
namespace
{

// The number of zeros that digits begin with, and that they end with, eight at a time.
std::size_t LeadingZeros(std::string_view digits)
{
    std::size_t k = 0;
    // The size test comes first so that Load8 never reads past the text; k never exceeds the size,
    // so the subtraction cannot wrap.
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

} // namespace

TDecimal Significant(bool negative, std::string_view integer, std::string_view fraction,
                     std::int64_t exponent)
{
    const TDigits digits(integer, fraction);
    std::size_t first = LeadingZeros(integer);
    if (first == integer.size())
    {
        first += LeadingZeros(fraction);
    }
    // A zero must leave here: for "0.0" both counts would be 2, and 2 - 2 - 2 below would wrap.
    if (first == digits.size())
    {
        return {negative, digits, first, 0, 0};
    }
    std::size_t trailing = TrailingZeros(fraction);
    if (trailing == fraction.size())
    {
        trailing += TrailingZeros(integer);
    }
    // "12.50" with exponent 3 gives 3 - 2 + 1 = 2: 125 * 10^2.
    const std::int64_t power =
        exponent - static_cast<std::int64_t>(fraction.size()) + static_cast<std::int64_t>(trailing);
    return {negative, digits, first, digits.size() - trailing - first, power};
}

} // namespace numtext::detail
