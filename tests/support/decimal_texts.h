#pragma once
// The kinds of decimal texts that the core tests, the golden results, the oracle and the
// benchmark build, each family written once: random digits laid out with a point and an
// exponent, texts at the ends of the extended range, and texts next to a midpoint (its
// exact digits, cut short, nudged a hair up or down). Each user draws from its own seeded
// generator, in its own order, so that a seed gives the same texts wherever it runs.
//
//   Expansion(3, -1)                          -> {"15", -1}: 3 * 2^-1 = 15 * 10^-1
//   Cut({"15", -1}, 1)                        -> {"1", 0}
//   Followed({"15", -1}, "0000001")           -> {"150000001", -8}
//   HairBelow({"15", -1})                     -> {"14", -1}
//   Scientific({"15", -1})                    -> "1.5e0"

#include "calc/uint128.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testing_text
{

// ---- Draws ------------------------------------------------------------------------------

// A number in [low, high], by integer work only.
inline int Between(std::mt19937_64 &random, int low, int high)
{
    return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
}

inline std::size_t Between(std::mt19937_64 &random, std::size_t low, std::size_t high)
{
    return low + static_cast<std::size_t>(random() % (high - low + 1));
}

// `count` random digits.
inline std::string Digits(std::mt19937_64 &random, int count)
{
    std::string digits;
    for (int k = 0; k < count; ++k)
    {
        digits += static_cast<char>('0' + random() % 10);
    }
    return digits;
}

// `count` random digits, the first not 0.
inline std::string SignificantDigits(std::mt19937_64 &random, std::size_t count)
{
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (digits.size() < count)
    {
        digits += static_cast<char>('0' + random() % 10);
    }
    return digits;
}

// An odd 65-bit number: with it times 2^e, a midpoint between two neighbouring extended
// values of the binade of 2^(e + 64).
inline calc::TUint128 Odd65(std::mt19937_64 &random)
{
    return (calc::TUint128{random() | (std::uint64_t{1} << 63)} << 1) | calc::TUint128{1};
}

// ---- Exact decimals ---------------------------------------------------------------------

// The decimal digits of m * 2^exponent, exactly, with the power of ten they stand before:
// m * 2^e = digits * 10^power.
inline std::string ExactDigits(calc::TUint128 m, int exponent, int &power)
{
    // Little-endian digits in groups of nine, multiplied by 2^k or 5^k in steps.
    std::vector<std::uint64_t> groups;
    while (m != calc::TUint128{})
    {
        std::uint64_t group = 0;
        m = calc::DivideBy64(m, 1000000000, group);
        groups.push_back(group);
    }
    const auto multiply = [&groups](std::uint64_t factor)
    {
        std::uint64_t carry = 0;
        for (auto &group : groups)
        {
            const std::uint64_t value = group * factor + carry;
            group = value % 1000000000;
            carry = value / 1000000000;
        }
        for (; carry != 0; carry /= 1000000000)
        {
            groups.push_back(carry % 1000000000);
        }
    };
    power = 0;
    if (exponent >= 0)
    {
        for (int k = exponent; k > 0; k -= std::min(k, 30))
        {
            multiply(std::uint64_t{1} << std::min(k, 30));
        }
    }
    else
    {
        for (int k = -exponent; k > 0; k -= std::min(k, 13))
        {
            std::uint64_t five = 1;
            for (int j = 0; j < std::min(k, 13); ++j)
            {
                five *= 5;
            }
            multiply(five);
        }
        power = exponent;
    }
    std::string digits;
    for (std::size_t k = groups.size(); k-- > 0;)
    {
        const std::string part = std::to_string(groups[k]);
        digits += digits.empty() ? part : std::string(9 - part.size(), '0') + part;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

// A decimal: digits * 10^power.
struct TDecimalText
{
    std::string digits;
    int power = 0;
};

// m * 2^exponent exactly, its digits as they come (trailing zeros and all).
inline TDecimalText Exact(const calc::TUint128 &m, int exponent)
{
    TDecimalText decimal;
    decimal.digits = ExactDigits(m, exponent, decimal.power);
    return decimal;
}

// The same without trailing zeros (a zero keeps its one digit).
inline TDecimalText Expansion(const calc::TUint128 &m, int exponent)
{
    TDecimalText decimal = Exact(m, exponent);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
    {
        decimal.digits.pop_back();
        ++decimal.power;
    }
    return decimal;
}

// ---- Next to a value: cut short, nudged -------------------------------------------------

// Its first `count` digits (all, where it has no more): a little below it, unless the digits
// cut off are zeros.
inline TDecimalText Cut(const TDecimalText &decimal, std::size_t count)
{
    const std::size_t kept = std::min(count, decimal.digits.size());
    return {decimal.digits.substr(0, kept), decimal.power + static_cast<int>(decimal.digits.size() - kept)};
}

// With more digits behind its last one: "0000001" a hair above it, "9999999" nearly the next
// digit up, random digits anything in between.
inline TDecimalText Followed(const TDecimalText &decimal, std::string_view more)
{
    return {decimal.digits + std::string(more), decimal.power - static_cast<int>(more.size())};
}

// Its last digit one less, which must not be 0: a hair below it.
inline TDecimalText HairBelow(TDecimalText decimal)
{
    --decimal.digits.back();
    return decimal;
}

// ---- Layouts ----------------------------------------------------------------------------

// digits * 10^power in scientific form, "d.ddde-x", with an exponent that the grammar reads
// (below 5000 in magnitude for a value inside the extended range).
inline std::string Scientific(const std::string &digits, int power)
{
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" +
           std::to_string(power + static_cast<int>(digits.size()) - 1);
}

inline std::string Scientific(const TDecimalText &decimal)
{
    return Scientific(decimal.digits, decimal.power);
}

// The same with the point anywhere among the digits or after them, the exponent to match,
// and a random sign; the point after the first digit where the exponent would be too large
// for the grammar.
inline std::string Laid(std::mt19937_64 &random, const std::string &digits, int power)
{
    auto point = static_cast<int>(random() % (digits.size() + 1));
    int exponent = power + static_cast<int>(digits.size()) - point;
    if (exponent > 4990 || exponent < -4990)
    {
        point = 1;
        exponent = power + static_cast<int>(digits.size()) - 1;
    }
    const auto split = static_cast<std::size_t>(point);
    return std::string(random() % 2 == 0 ? "" : "-") + digits.substr(0, split) + "." + digits.substr(split) +
           "e" + std::to_string(exponent);
}

inline std::string Laid(std::mt19937_64 &random, const TDecimalText &decimal)
{
    return Laid(random, decimal.digits, decimal.power);
}

// digits * 10^power (digits the significant ones, the first not 0) spelt in any of the ways
// that the reading grammar takes: blanks before and after, or none; no sign, "+" or "-";
// fixed point with as many zeros as the value needs and no exponent ("0.00015",
// "1500000."), the point anywhere among the digits with an exponent to match ("15.e-5"),
// or zeros on either side and an exponent ("000.15e-3", "1500E-7"); the exponent's letter
// "e" or "E", its sign written or not, leading zeros in it, and an exponent of 0 written,
// left out, or an "e" with no digits ("1.5e", "15E+").
//   Spelt(random, "15", -5) -> "0.00015", " +15.e-5 ", "-1500E-7", "0.15e-3", ...
inline std::string Spelt(std::mt19937_64 &random, const std::string &digits, int power)
{
    const auto count = static_cast<int>(digits.size());
    std::string integer;
    std::string fraction;
    int exponent = 0;
    const auto zeros = [](int n)
    {
        return std::string(static_cast<std::size_t>(n), '0');
    };
    switch (random() % 3)
    {
    case 0: // fixed point, no exponent
        if (power >= 0)
        {
            integer = digits + zeros(power);
        }
        else if (-power < count)
        {
            const int integer_digits = count + power;
            integer = digits.substr(0, static_cast<std::size_t>(integer_digits));
            fraction = digits.substr(static_cast<std::size_t>(integer_digits));
        }
        else
        {
            fraction = zeros(-power - count) + digits;
        }
        break;
    case 1: // the point among the digits, or before or after them
    {
        const auto point = static_cast<std::size_t>(Between(random, 0, count));
        integer = digits.substr(0, point);
        fraction = digits.substr(point);
        exponent = power + count - static_cast<int>(point);
        break;
    }
    default: // zeros before or after the digits
    {
        const int padding = Between(random, 1, 8);
        if (random() % 2 == 0)
        {
            integer = zeros(Between(random, 0, 2));
            fraction = zeros(padding) + digits;
            exponent = power + count + padding;
        }
        else
        {
            integer = digits + zeros(padding);
            exponent = power - padding;
        }
        break;
    }
    }

    const auto blanks = [&random]
    {
        return std::string(static_cast<std::size_t>(random() % 4 == 0 ? Between(random, 1, 3) : 0), ' ');
    };
    std::string text = blanks();
    const std::size_t sign = random() % 3; // none, "+", "-"
    if (sign != 0)
    {
        text += sign == 1 ? '+' : '-';
    }
    if (integer.empty() && random() % 2 == 0)
    {
        integer = "0";
    }
    text += integer;
    if (!fraction.empty() || integer.empty() || random() % 3 == 0)
    {
        text += '.';
        text += fraction;
    }
    if (exponent != 0 || random() % 3 == 0)
    {
        text += random() % 2 == 0 ? 'e' : 'E';
        if (exponent < 0)
        {
            text += '-';
        }
        else if (random() % 2 == 0)
        {
            text += exponent == 0 && random() % 2 == 0 ? '-' : '+';
        }
        const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
        if (exponent != 0 || random() % 2 == 0)
        {
            text += zeros(random() % 3 == 0 ? Between(random, 1, 2) : 0) + magnitude;
        }
    }
    return text + blanks();
}

// ---- The families -----------------------------------------------------------------------

// Random: a sign, `digits` random digits (leading zeros among them) with the point after any
// of them, and an exponent in [min_exponent, max_exponent].
inline std::string RandomNumberText(std::mt19937_64 &random, int digits, int min_exponent, int max_exponent)
{
    std::uniform_int_distribution<int> digit('0', '9');
    std::uniform_int_distribution<int> split(0, digits);
    std::uniform_int_distribution<int> exponent(min_exponent, max_exponent);
    std::string text;
    text += "  +-"[random() % 4];
    const int integer_digits = split(random);
    for (int k = 0; k < digits; ++k)
    {
        if (k == integer_digits)
        {
            text += '.';
        }
        text += static_cast<char>(digit(random));
    }
    text += 'e';
    text += std::to_string(exponent(random));
    return text;
}

// Random: significant digits of a length in [low, high] with the leading one at 10^leading,
// leading in [lowest, highest], laid out.
inline std::string RandomText(std::mt19937_64 &random, std::size_t low, std::size_t high, int lowest,
                              int highest)
{
    const std::string digits = SignificantDigits(random, Between(random, low, high));
    const int leading = Between(random, lowest, highest);
    return Laid(random, digits, leading - static_cast<int>(digits.size()) + 1);
}

// The ends of the extended range: random texts whose leading digit stands at 10^-4951 to
// 10^-4932 (subnormal results and the first binades above them) or at 10^4900 to 10^4931.
inline std::string TextAtTheEnds(std::mt19937_64 &random, std::size_t low, std::size_t high)
{
    return random() % 2 == 0 ? RandomText(random, low, high, -4951, -4932)
                             : RandomText(random, low, high, 4900, 4931);
}

// Next to the midpoint m * 2^exponent (m odd) between two 64-bit values: its digits cut to
// [low, high] digits, maybe followed by 0000001 or 9999999; or, when `whole`, now and then
// all its digits (a tie), maybe followed by a 1.
inline std::string NearMidpoint(std::mt19937_64 &random, const calc::TUint128 &m, int exponent,
                                std::size_t low, std::size_t high, bool whole)
{
    const TDecimalText midpoint = Expansion(m, exponent);
    if (whole && random() % 4 == 0)
    {
        return random() % 2 == 0 ? Laid(random, midpoint) : Laid(random, Followed(midpoint, "1"));
    }
    const TDecimalText cut = Cut(midpoint, Between(random, low, high));
    switch (random() % 3)
    {
    case 0:
        return Laid(random, Followed(cut, "0000001"));
    case 1:
        return Laid(random, Followed(cut, "9999999"));
    default:
        return Laid(random, cut);
    }
}

} // namespace testing_text
