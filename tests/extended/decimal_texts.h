#pragma once
// The exact decimal expansion of a binary number, for building texts that lie on or next to
// a given value (tests/extended/cases.cpp, bench/numtext_bench.cpp).

#include "calc/uint128.h"

#include <algorithm>
#include <cstdint>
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

} // namespace cases
