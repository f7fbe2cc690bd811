#pragma once
// The text that NumberToText should write, built independently of it from glibc's exact
// printf digits.

#include "calc/extended.h"
#include "support/long_double.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_text
{

// The text that NumberToText should write, built independently from glibc's exact "%.17e"
// or "%.17Le" digits of the magnitude, `scientific` (the 18-digit figure, rounded to
// nearest-even from the exact value): the figure is cut as an integer, and the fixed
// layout picks its digits out of a zero-padded string.
inline std::string ReferenceText(const char *scientific, bool negative, char separator)
{
    // "d.ddddddddddddddddde±x": the digits without the point make the figure.
    std::string digits(scientific, 1);
    digits.append(scientific + 2, 17);
    std::uint64_t figure = std::strtoull(digits.c_str(), nullptr, 10);
    int x = std::atoi(scientific + 20) + 1;

    const std::uint64_t kTen15 = 1000000000000000;
    std::uint64_t cut = figure / 1000 + (figure % 1000 >= 500 ? 1 : 0);
    if (cut == kTen15)
    {
        cut /= 10;
        ++x;
    }
    std::string shown = std::to_string(cut);
    while (shown.size() > 1 && shown.back() == '0')
    {
        shown.pop_back();
    }

    std::string text = negative ? "-" : "";
    if (x >= -3 && x <= 15)
    {
        const std::string padded = std::string(4, '0') + shown + std::string(16, '0');
        const int point_at = 4 + x;
        const auto point = static_cast<std::size_t>(point_at);
        std::string integer = padded.substr(0, point);
        integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
        std::string fraction = padded.substr(point);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += integer;
        if (!fraction.empty())
        {
            text += separator;
            text += fraction;
        }
    }
    else
    {
        text += shown.substr(0, 1);
        if (shown.size() > 1)
        {
            text += separator;
            text += shown.substr(1);
        }
        text += 'E';
        text += std::to_string(x - 1);
    }
    return text;
}

inline std::string ReferenceText(double value, char separator)
{
    if (value == 0)
    {
        return "0";
    }
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.17e", std::fabs(value));
    return ReferenceText(buffer.data(), std::signbit(value), separator);
}

#ifdef SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED
// Where long double holds the value: from "%.17Le", exact in glibc.
inline std::string ReferenceText(const calc::TExtended &value, char separator)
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
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.17Le", std::fabs(support::ToLongDouble(value)));
    return ReferenceText(buffer.data(), value.Negative(), separator);
}
#endif

} // namespace testing_text
