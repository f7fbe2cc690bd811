// Fuzz target: writing any finite double as display text.
//
// Input: eight bytes, the double's bit pattern (shorter inputs are padded with zero
// bytes; infinities and NaNs are skipped: the calculator never writes them). For each
// value, NumberToText with either separator must give:
//   - the same text but for the separator;
//   - "0" for either zero; otherwise "-" exactly for a negative value, then either
//       fixed point:  1 to 15 integer digits without a leading zero, or "0" and up to three
//                     zeros after the separator (values from 0.0001 on), and a fraction
//                     without trailing zeros; or
//       scientific:   d1[.d2...dk]E[-]n, d1 not 0, no trailing zeros, n without leading
//                     zeros or "+", for a decimal exponent n of 15 or more, or -5 or less;
//   - at most 15 significant digits;
//   - a text that the calculator's reader takes back, to a value within the 15-digit
//     rounding of the original (half a unit of the 15th digit, plus half a unit of the
//     18th for the 18-digit figure that the cut starts from, plus the reader's rounding).

#include "fuzz/fuzz_target.h"

#include "numtext/numtext.h"
#include "support/long_double.h"
#include "support/strtold_reference.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

using fuzz::Require;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool AllDigits(std::string_view s)
{
    for (const char c : s)
    {
        if (!IsDigit(c))
        {
            return false;
        }
    }
    return true;
}

// Checks the layout of a non-zero value's text and returns X, the decimal exponent of the
// written digits: 10^(X-1) <= |written value| < 10^X.
int CheckLayout(std::string_view text, bool negative)
{
    Require(text.find('+') == std::string_view::npos, "no plus sign");
    if (negative)
    {
        Require(!text.empty() && text[0] == '-', "a negative value starts with a minus");
        text.remove_prefix(1);
    }
    Require(!text.empty() && IsDigit(text[0]), "the number starts with a digit");

    const auto e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const auto sep = mantissa.find('.');
    const std::string_view integer = mantissa.substr(0, sep);
    const std::string_view fraction =
        sep == std::string_view::npos ? std::string_view() : mantissa.substr(sep + 1);
    Require(AllDigits(integer) && AllDigits(fraction), "digits around one separator");
    Require(sep == std::string_view::npos || (!fraction.empty() && fraction.back() != '0'),
            "a fraction has digits and no trailing zero");

    if (e != std::string_view::npos)
    {
        std::string_view exponent = text.substr(e + 1);
        const bool exponent_negative = !exponent.empty() && exponent[0] == '-';
        if (exponent_negative)
        {
            exponent.remove_prefix(1);
        }
        Require(!exponent.empty() && AllDigits(exponent) && exponent[0] != '0',
                "exponent digits, no leading zero");
        Require(integer.size() == 1 && integer[0] != '0', "scientific: one leading digit, not 0");
        Require(sep == std::string_view::npos || fraction.size() <= 14, "scientific: at most 15 digits");
        const int n = std::stoi(std::string(exponent)) * (exponent_negative ? -1 : 1);
        Require(n >= 15 || n <= -5, "scientific only outside 0.0001 ... 999999999999999");
        return n + 1;
    }

    if (integer != "0")
    {
        Require(integer[0] != '0', "no leading zero");
        Require(integer.size() <= 15, "at most 15 integer digits");
        const auto significant =
            fraction.empty() ? integer.find_last_not_of('0') + 1 : integer.size() + fraction.size();
        Require(significant <= 15, "at most 15 significant digits");
        return static_cast<int>(integer.size());
    }
    const auto zeros = fraction.find_first_not_of('0');
    Require(zeros != std::string_view::npos, "a value below 1 has a non-zero digit");
    Require(zeros <= 3, "fixed point from 0.0001 on");
    Require(fraction.size() - zeros <= 15, "at most 15 significant digits");
    return -static_cast<int>(zeros);
}

void CheckOne(double value)
{
    const calc::TExtended extended = calc::ExtendedFromDouble(value);
    const std::string text = numtext::NumberToText(extended, '.');
    std::string with_comma = numtext::NumberToText(extended, ',');
    for (char &c : with_comma)
    {
        if (c == ',')
        {
            c = '.';
        }
    }
    Require(with_comma == text, "the separator is the only difference");
    if (value == 0)
    {
        Require(text == "0", "either zero is written 0");
        return;
    }
    const int x = CheckLayout(text, std::signbit(value));

    const calc::TExtended read_back = numtext::TextToNumber(text, '.');
    Require(numtext::TextToNumber(numtext::NumberToText(extended, ','), ',') == read_back,
            "the reader takes the text back with either separator");
#ifdef SHISOKU_HAS_STRTOLD_REFERENCE
    Require(read_back == testing_text::StrtoldReference(text),
            "the reader agrees with strtold on a 15-digit text");
#endif
#ifdef SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED
    // Half a unit of the 15th digit and of the 18th, and the reader's own rounding of the text
    // to 64 bits.
    const long double back = support::ToLongDouble(read_back);
    const long double tolerance =
        (0.5L * std::pow(10.0L, x - 15) + 0.5L * std::pow(10.0L, x - 18)) * (1 + 1e-15L) +
        std::fabs(back) * 0x1p-63L;
    Require(std::fabs(back - static_cast<long double>(value)) <= tolerance,
            "the text is within the 15-digit rounding of the value");
#else
    (void)x;
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    unsigned char bytes[sizeof(double)] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    if (std::isfinite(value))
    {
        CheckOne(value);
    }
    return 0;
}
