#pragma once
// Decimal texts of given values: the exact decimal expansion of a binary number, and number
// texts of digits times a power of ten, for building texts that lie on or next to a given
// value (tests/extended/cases.cpp, tests/core, bench/numtext_bench.cpp).

#include "calc/uint128.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace cases
{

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

// digits * 10^power in scientific form, "d.ddde-x", with an exponent that the grammar reads
// (below 5000 in magnitude for a value inside the extended range).
inline std::string Scientific(const std::string &digits, int power)
{
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" +
           std::to_string(power + static_cast<int>(digits.size()) - 1);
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

} // namespace cases
