#pragma once
// Extended values and doubles as exact text for tables of cases and golden results: every
// bit counts, the sign of zero included, and a failure shows both values exactly.
//
//   Hex(extended 0.1)  -> "0xc.ccccccccccccccdp-7"   (as glibc prints an x87 long double)
//   Hex(double 0.1)    -> "0x1.999999999999ap-4"     (as glibc prints a double)
//   Extended("0xc.ccccccccccccccdp-7"), Extended("0x1.999999999999ap-4"): the values back

#include "calc/extended.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_text
{

// The value in glibc's "%La" form for the x87 format: the leading four significand bits as
// one hex digit, the other sixty after the point without trailing zeros, and the exponent
// of the leading digit's last bit; a subnormal with the least normal exponent.
inline std::string Hex(const calc::TExtended &value)
{
    const std::string sign = value.Negative() ? "-" : "";
    if (value.IsNaN())
    {
        return sign + "nan";
    }
    if (!value.IsFinite())
    {
        return sign + "inf";
    }
    if (value.IsZero())
    {
        return sign + "0x0p+0";
    }
    std::array<char, 40> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%x.%015llx", static_cast<unsigned>(value.significand >> 60),
                  static_cast<unsigned long long>(value.significand & ((std::uint64_t{1} << 60) - 1)));
    std::string digits = buffer.data();
    while (digits.back() == '0')
    {
        digits.pop_back();
    }
    if (digits.back() == '.')
    {
        digits.pop_back();
    }
    const int biased = value.BiasedExponent() == 0 ? 1 : value.BiasedExponent();
    const int exponent = biased - calc::TExtended::kBias - 3;
    return sign + "0x" + digits + "p" + (exponent >= 0 ? "+" : "") + std::to_string(exponent);
}

inline std::string Hex(double value)
{
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%a", value);
    return buffer.data();
}

// A hexadecimal floating-point text ("-0x1.8p+3", "0xc.ccccccccccccccdp-7"), "inf" or "nan"
// with an optional sign, as the extended value it spells; throws std::invalid_argument for
// another text or a value that is no extended value.
inline calc::TExtended Extended(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    {
        text.remove_prefix(1);
    }
    if (text == "inf")
    {
        return calc::TExtended::Infinity(negative);
    }
    if (text == "nan")
    {
        return {calc::TExtended::kLeadingBit | (std::uint64_t{1} << 62),
                static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | calc::TExtended::kMaxBiasedExponent)};
    }
    if (text.substr(0, 2) != "0x")
    {
        throw std::invalid_argument("no hexadecimal number: " + std::string(text));
    }
    calc::TUint128 mantissa;
    int exponent = 0;
    bool point = false;
    std::size_t k = 2;
    for (; k < text.size() && text[k] != 'p'; ++k)
    {
        const char c = text[k];
        if (c == '.')
        {
            point = true;
            continue;
        }
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0 || mantissa.high >> 60 != 0)
        {
            throw std::invalid_argument("bad hexadecimal digits: " + std::string(text));
        }
        mantissa = (mantissa << 4) | calc::TUint128{static_cast<std::uint64_t>(digit)};
        exponent -= point ? 4 : 0;
    }
    if (k + 1 < text.size())
    {
        exponent += std::stoi(std::string(text.substr(k + 1)));
    }
    const calc::TExtended value = calc::RoundToExtended(negative, mantissa, exponent);
    // Exact when the significand, moved to the mantissa's place, is the mantissa.
    bool exact = value.IsFinite() && mantissa == calc::TUint128{};
    if (value.IsFinite() && !value.IsZero())
    {
        const calc::TUint128 significand{value.significand};
        const int distance = value.Exponent() - exponent;
        if (distance >= 0)
        {
            exact = distance < 128 && ((significand << distance) >> distance) == significand &&
                    (significand << distance) == mantissa;
        }
        else
        {
            exact = -distance < 64 && mantissa.high == 0 && (mantissa << -distance) == significand;
        }
    }
    if (!exact)
    {
        throw std::invalid_argument("no extended value: " + std::string(text));
    }
    return value;
}

} // namespace testing_text
