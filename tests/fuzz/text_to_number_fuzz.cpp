// Fuzz target: reading any bytes as a number.
//
// Input: one byte that picks the decimal separator ("," for "," or an odd byte, "."
// otherwise), then the text. For every text, TextToNumber either returns a finite value or throws
// EConvertError with the whole text in its message, and nothing else. A small checker of its own, written
// apart from the reader, says which texts the grammar takes:
//
//   [blanks] [sign] mantissa [("E"|"e") [sign] exponent-digits] [blanks]
//
// where the mantissa is digits with at most one separator and at least one character,
// and the exponent digits, leading zeros aside, stop at the first one that brings the
// value to 500 or more. A text the grammar takes is accepted exactly when its value lies
// within the extended range; the value is then compared with glibc's strtold, which on x86
// rounds to the x87 format correctly: the two must agree in every bit.

#include "tests/fuzz/fuzz_target.h"

#include "calc/errors.h"
#include "numtext/numtext.h"

#ifndef SHISOKU_LONG_DOUBLE_IS_EXTENDED
#error "the reading fuzz target takes glibc's strtold on the x87 format as its reference"
#endif

#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using fuzz::Require;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parts of a text that the grammar takes, as slices of the text.
struct TParts
{
    bool negative = false;
    std::string integer;  // digits before the separator
    std::string fraction; // digits after it
    bool exponent_negative = false;
    std::string exponent; // exponent digits as written, leading zeros included
};

std::optional<TParts> CheckGrammar(std::string_view text, char separator)
{
    // Blanks (0x20 only) come off both ends; any other byte outside the number rejects it.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
    {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);

    TParts parts;
    const auto e = text.find_first_of("Ee");
    std::string_view mantissa = text.substr(0, e);
    if (!mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-'))
    {
        parts.negative = mantissa[0] == '-';
        mantissa.remove_prefix(1);
    }
    if (mantissa.empty())
    {
        return std::nullopt;
    }
    const auto sep = mantissa.find(separator);
    const std::string_view integer = mantissa.substr(0, sep);
    const std::string_view fraction =
        sep == std::string_view::npos ? std::string_view() : mantissa.substr(sep + 1);
    for (const std::string_view digits : {integer, fraction})
    {
        for (const char c : digits)
        {
            if (!IsDigit(c))
            {
                return std::nullopt;
            }
        }
    }
    parts.integer = integer;
    parts.fraction = fraction;

    if (e != std::string_view::npos)
    {
        std::string_view exponent = text.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
        {
            parts.exponent_negative = exponent[0] == '-';
            exponent.remove_prefix(1);
        }
        for (const char c : exponent)
        {
            if (!IsDigit(c))
            {
                return std::nullopt;
            }
        }
        // Leading zeros are free; after them, every digit but the last must leave the
        // value below 500.
        const std::string_view significant =
            exponent.substr(std::min(exponent.find_first_not_of('0'), exponent.size()));
        if (significant.size() > 4 ||
            (significant.size() == 4 && std::stoi(std::string(significant.substr(0, 3))) >= 500))
        {
            return std::nullopt;
        }
        parts.exponent = exponent;
    }
    return parts;
}

// The value as glibc reads it, in the C locale, from the parts; nullopt when that would
// take too long to be worth it (strtold is slow on many thousands of digits).
std::optional<calc::TExtended> Reference(const TParts &parts)
{
    if (parts.integer.size() + parts.fraction.size() > 5000)
    {
        return std::nullopt;
    }
    std::string normalised = parts.negative ? "-0" : "0";
    normalised += parts.integer;
    normalised += '.';
    normalised += parts.fraction;
    normalised += parts.exponent_negative ? "e-0" : "e0";
    normalised += parts.exponent;
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return calc::ExtendedFromLongDouble(strtold_l(normalised.c_str(), nullptr, c_locale));
}

// The decimal exponent of the leading non-zero digit (10^L <= value < 10^(L+1)); nullopt
// for a zero.
std::optional<long long> LeadingExponent(const TParts &parts)
{
    const std::string digits = parts.integer + parts.fraction;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
    {
        return std::nullopt;
    }
    const long long exponent = parts.exponent.empty() ? 0 : std::stoll(parts.exponent);
    return static_cast<long long>(parts.integer.size()) - 1 - static_cast<long long>(first) +
           (parts.exponent_negative ? -exponent : exponent);
}

void CheckOne(std::string_view text, char separator)
{
    const std::optional<TParts> parts = CheckGrammar(text, separator);
    std::optional<calc::TExtended> value;
    try
    {
        value = numtext::TextToExtended(text, separator);
    }
    catch (const calc::EConvertError &error)
    {
        Require(error.Message() == "'" + std::string(text) + "' は浮動小数点数ではありません",
                "the message holds the whole text, unchanged");
    }
    if (!value)
    {
        if (parts)
        {
            // Taken by the grammar, so rejected only for a value beyond the extended range.
            // (The largest extended value is about 1.19e4932.)
            const std::optional<calc::TExtended> reference = Reference(*parts);
            const std::optional<long long> leading = LeadingExponent(*parts);
            Require(reference ? !reference->IsFinite() : leading && *leading >= 4932,
                    "a grammatical text is rejected only when its value is out of range");
        }
        return;
    }

    Require(parts.has_value(), "an accepted text satisfies the grammar");
    Require(value->IsFinite(), "an accepted text reads as a finite value");
    Require(value->Negative() == parts->negative, "the sign is the one written");
    const std::optional<calc::TExtended> reference = Reference(*parts);
    if (reference)
    {
        Require(reference->IsFinite(), "a value beyond the extended range is rejected");
        Require(*value == *reference, "the value is the correctly rounded one, as strtold reads it");
    }
    else
    {
        const std::optional<long long> leading = LeadingExponent(*parts);
        Require(!leading || *leading <= 4932, "a value beyond the extended range is rejected");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    const char separator = data[0] == ',' || (data[0] & 1U) != 0 ? ',' : '.';
    std::string text(size - 1, '\0');
    if (size > 1)
    {
        std::memcpy(text.data(), data + 1, size - 1);
    }
    CheckOne(text, separator);
    return 0;
}
