#include "numtext/numtext.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace numtext
{
namespace
{

constexpr int kFigureDigits = 18; // the 18-digit figure
constexpr int kShownDigits = 15;  // what the display shows at most

} // namespace

std::string NumberToText(long double value, char separator)
{
    if (std::isnan(value))
    {
        return "NAN";
    }
    if (std::isinf(value))
    {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0)
    {
        return "0";
    }

    // The 18-digit figure: |v| rounded to 18 significant digits, to nearest with ties to
    // even, from the exact binary value. std::to_chars writes it as "d.ddddddddddddddddde±x"
    // in the C locale; a carry into a 19th digit shows as the next exponent ("1.000...e+3").
    // Every value the calculator shows is a double, and the double overload is exact and
    // about ten times faster (Ryu printf) than the long double one, which libstdc++ builds
    // on printf; a long double that is no double takes the latter.
    std::array<char, 40> buffer{};
    char *const first = buffer.data();
    char *const last = first + buffer.size();
    const long double magnitude = std::fabs(value);
    const double as_double = magnitude <= DBL_MAX ? static_cast<double>(magnitude) : 0.0;
    const auto [end, ec] =
        static_cast<long double>(as_double) == magnitude
            ? std::to_chars(first, last, as_double, std::chars_format::scientific, kFigureDigits - 1)
            : std::to_chars(first, last, magnitude, std::chars_format::scientific, kFigureDigits - 1);
    (void)ec; // 40 bytes always suffice: 19 characters, "e", a sign and at most 4 digits.
    std::array<char, kFigureDigits> figure{};
    figure[0] = buffer[0];
    for (int k = 1; k < kFigureDigits; ++k)
    {
        figure[static_cast<std::size_t>(k)] = buffer[static_cast<std::size_t>(k) + 1]; // skip the "."
    }
    // The exponent of the first digit, after "e": 10^exponent <= |figure| < 10^(exponent+1).
    // from_chars takes a "-" but no "+".
    const char *exponent_text = buffer.data() + kFigureDigits + 2;
    if (*exponent_text == '+')
    {
        ++exponent_text;
    }
    int exponent = 0;
    std::from_chars(exponent_text, end, exponent);
    int x = exponent + 1;

    // The cut to 15 digits rounds half away from zero on the figure's 16th digit, not on
    // the exact value: -992189.7628762885 has the figure 992189762876288500 and is written
    // -992189.762876289.
    int k = kShownDigits;
    if (figure[kShownDigits] >= '5')
    {
        int d = kShownDigits - 1;
        while (d >= 0 && figure[static_cast<std::size_t>(d)] == '9')
        {
            figure[static_cast<std::size_t>(d)] = '0';
            --d;
        }
        if (d < 0)
        {
            // 999999999999999|5 carries out of the first digit: the single digit 1.
            figure[0] = '1';
            k = 1;
            ++x;
        }
        else
        {
            ++figure[static_cast<std::size_t>(d)];
        }
    }
    while (k > 1 && figure[static_cast<std::size_t>(k) - 1] == '0')
    {
        --k;
    }
    const std::string_view digits(figure.data(), static_cast<std::size_t>(k));

    std::string text;
    text.reserve(24);
    if (value < 0)
    {
        text += '-';
    }
    if (x >= -3 && x <= 0)
    {
        // 0.0001 ... 0.999999999999999: "0", the separator, -X zeros, the digits.
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-x), '0');
        text += digits;
    }
    else if (x >= 1 && x <= kShownDigits)
    {
        // 1 ... 999999999999999: the integer digits, filled up with zeros, then the rest.
        const auto integer_digits = static_cast<std::size_t>(x);
        if (digits.size() <= integer_digits)
        {
            text += digits;
            text.append(integer_digits - digits.size(), '0');
        }
        else
        {
            text += digits.substr(0, integer_digits);
            text += separator;
            text += digits.substr(integer_digits);
        }
    }
    else
    {
        // Scientific: d1[.d2...dk]E[-]|X-1|, never a "+" and no leading zeros.
        text += digits[0];
        if (digits.size() > 1)
        {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(x - 1);
    }
    return text;
}

} // namespace numtext
