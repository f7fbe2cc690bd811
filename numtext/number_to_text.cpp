#include "numtext/numtext.h"

#include "big_integer.h"

#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <system_error>

namespace numtext
{
namespace
{

constexpr std::size_t kFigureDigits = 18; // the 18-digit figure
constexpr int kShownDigits = 15;          // what the display shows at most
// The fixed layout's smallest decimal exponent X (10^(X-1) <= |v| < 10^X): 0.0001 is written
// in fixed point, 0.00001 as 1E-5.
constexpr int kLeastFixedExponent = -3;
// The longest text written: "-", a digit, the separator, 14 digits and "E-4951" (an
// extended value's exponent has up to four digits; fixed point takes at most 21).
constexpr std::size_t kLongestText = 1 + 1 + 1 + (kShownDigits - 1) + 6;

// The 18-digit figure: |v| rounded to 18 significant digits, to nearest with ties to even,
// from the exact binary value, and the decimal exponent of its first digit:
// 10^exponent <= figure * 10^(exponent - 17) < 10^(exponent + 1).
struct TFigure
{
    std::array<char, kFigureDigits> digits{};
    int exponent = 0;
};

// A double's figure: std::to_chars writes it as "d.ddddddddddddddddde±x" (Ryu printf, exact,
// in the C locale); a carry into a 19th digit shows as the next exponent ("1.000...e+3").
TFigure FigureOfDouble(double magnitude)
{
    // The figure's digits with the point, "e", the exponent's sign and its up to 3 digits.
    constexpr std::size_t kFigureText = kFigureDigits + 1 + 2 + 3;
    std::array<char, kFigureText> buffer{};
    char *const first = buffer.data();
    const auto [end, ec] = std::to_chars(first, first + buffer.size(), magnitude,
                                         std::chars_format::scientific, kFigureDigits - 1);
    assert(ec == std::errc{});
    TFigure figure;
    figure.digits[0] = buffer[0];
    for (std::size_t k = 1; k < kFigureDigits; ++k)
    {
        figure.digits[k] = buffer[k + 1]; // skip the "."
    }
    // The exponent after "e"; from_chars takes a "-" but no "+".
    const char *exponent_text = buffer.data() + kFigureDigits + 2;
    if (*exponent_text == '+')
    {
        ++exponent_text;
    }
    std::from_chars(exponent_text, end, figure.exponent);
    return figure;
}

// The figure of any finite, non-zero extended value, in big integers: for a guess k of the
// decimal exponent, q = v / 10^(k - 17) is an exact quotient a / b of integers (v is its
// significand times a power of two, 10^j is 5^j * 2^j), rounded to nearest with ties to
// even by comparing twice the remainder with b. A wrong guess shows as q outside
// [10^17, 10^18) and is corrected by one.
TFigure FigureOfExtended(const calc::TExtended &value)
{
    constexpr std::uint64_t kTen17 = 100000000000000000;
    constexpr std::uint64_t kTen18 = 1000000000000000000;
    const int leading = value.Exponent() + 63 - std::countl_zero(value.significand); // 2^leading <= v
    // floor(leading * log10(2)), with log10(2) as 1292913986 / 2^32 (an error of 1e-10):
    // the exponent of v or one below it, rarely one further off.
    int k = static_cast<int>((static_cast<std::int64_t>(leading) * 1292913986) >> 32);
    for (;;)
    {
        const int t = 17 - k; // q = v * 10^t = significand * 2^(exponent + t) * 5^t
        detail::TBigInteger a(value.significand);
        detail::TBigInteger b(1);
        const int twos = value.Exponent() + t;
        twos >= 0 ? a.ShiftLeft(twos) : b.ShiftLeft(-twos);
        t >= 0 ? a.MultiplyByPowerOfFive(t) : b.MultiplyByPowerOfFive(-t);
        const calc::TUint128 quotient = a.DivideWithSmallQuotient(b); // below 10^20
        if (quotient >= calc::TUint128{kTen18})
        {
            ++k;
            continue;
        }
        if (quotient < calc::TUint128{kTen17})
        {
            --k;
            continue;
        }
        std::uint64_t q = quotient.low;
        a.ShiftLeft(1);
        const int versus_half = Compare(a, b);
        if (versus_half > 0 || (versus_half == 0 && q % 2 != 0))
        {
            ++q;
        }
        if (q == kTen18)
        {
            q = kTen17; // the carry into a 19th digit
            ++k;
        }
        TFigure figure;
        for (std::size_t d = kFigureDigits; d-- > 0; q /= 10)
        {
            figure.digits[d] = static_cast<char>('0' + q % 10);
        }
        figure.exponent = k;
        return figure;
    }
}

} // namespace

std::string NumberToText(calc::TExtended value, char separator)
{
    if (value.IsNaN())
    {
        return "NAN";
    }
    if (!value.IsFinite())
    {
        return value.Negative() ? "-INF" : "INF";
    }
    if (value.IsZero())
    {
        return "0";
    }

    // Every value the calculator shows is a double, and the double's figure takes a tenth
    // of the time of the general one.
    const calc::TExtended magnitude = value.Magnitude();
    const double as_double = calc::RoundToDouble(magnitude);
    TFigure figure = calc::ExtendedFromDouble(as_double) == magnitude ? FigureOfDouble(as_double)
                                                                      : FigureOfExtended(magnitude);
    int x = figure.exponent + 1;

    // The cut to 15 digits rounds half away from zero on the figure's 16th digit, not on
    // the exact value: -992189.7628762885 has the figure 992189762876288500 and is written
    // -992189.762876289.
    int k = kShownDigits;
    if (figure.digits[kShownDigits] >= '5')
    {
        int d = kShownDigits - 1;
        while (d >= 0 && figure.digits[static_cast<std::size_t>(d)] == '9')
        {
            figure.digits[static_cast<std::size_t>(d)] = '0';
            --d;
        }
        if (d < 0)
        {
            // 999999999999999|5 carries out of the first digit: the single digit 1.
            figure.digits[0] = '1';
            k = 1;
            ++x;
        }
        else
        {
            ++figure.digits[static_cast<std::size_t>(d)];
        }
    }
    while (k > 1 && figure.digits[static_cast<std::size_t>(k) - 1] == '0')
    {
        --k;
    }
    const std::string_view digits(figure.digits.data(), static_cast<std::size_t>(k));

    std::string text;
    text.reserve(kLongestText);
    if (value.Negative())
    {
        text += '-';
    }
    if (x >= kLeastFixedExponent && x <= 0)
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
