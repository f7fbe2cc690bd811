#pragma once
// The reading's grammar, checked apart from the reader: which texts are numbers, and their
// parts. For the fuzz target and the reference reading of the golden results.
//
//   [blanks] [sign] mantissa [("E"|"e") [sign] exponent-digits] [blanks]
//
// where the mantissa is digits with at most one separator and at least one character, and
// the exponent digits, leading zeros aside, stop at the first one that brings the value to
// 500 or more.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace cases
{

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parts of a text that the grammar takes.
struct TParts
{
    bool negative = false;
    std::string integer;  // digits before the separator
    std::string fraction; // digits after it
    bool exponent_negative = false;
    std::string exponent; // exponent digits as written, leading zeros included
};

inline std::optional<TParts> CheckGrammar(std::string_view text, char separator)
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

// The number in a form that strtold reads (the C locale's "."), from the parts.
inline std::string Normalised(const TParts &parts)
{
    std::string normalised = parts.negative ? "-0" : "0";
    normalised += parts.integer;
    normalised += '.';
    normalised += parts.fraction;
    normalised += parts.exponent_negative ? "e-0" : "e0";
    normalised += parts.exponent;
    return normalised;
}

// The decimal exponent of the leading non-zero digit (10^L <= value < 10^(L+1)); nullopt
// for a zero.
inline std::optional<long long> LeadingExponent(const TParts &parts)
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

} // namespace cases
