#pragma once
// Reading the digits of a number text, for the first stage of TextToNumber, its grammar: while
// the grammar walks the text, the first 19 digits go into one 64-bit integer, eight at a time
// where eight stand together; a text of more digits is kept in place, and the later stages
// take its digits 19 at a time.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace numtext::detail
{

inline bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// 10^0 ... 10^19.
constexpr std::array<std::uint64_t, 20> kSmallPowersOfTen = []
{
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto &power : powers)
    {
        power = p;
        p *= 10;
    }
    return powers;
}();

// A decimal integer of up to 19 digits fits 64 bits exactly (10^19 < 2^64), of up to 38
// digits 128 bits (10^38 < 2^127).
constexpr std::size_t kChunkDigits = 19;
constexpr std::size_t kWideDigits = 38;

// Eight bytes of text from p on as one word, in memory order.
inline std::uint64_t Load8(const char *p)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;
}

constexpr std::uint64_t kEightZeros = 0x3030303030303030U; // "00000000"

// Whether eight bytes are all digits: each byte's high half is 3 and stays 3 with 6 added;
// a byte whose sum carries into the next one is no digit, and the carry only fails that
// next byte.
inline bool AreEightDigits(std::uint64_t bytes)
{
    return ((bytes & 0xf0f0f0f0f0f0f0f0U) | (((bytes + 0x0606060606060606U) & 0xf0f0f0f0f0f0f0f0U) >> 4)) ==
           0x3333333333333333U;
}

// The value of eight digits, the first the most significant, in three multiplications that
// join neighbouring lanes of the word: 8 digits of 8 bits into 4 pairs of 16, into 2 fours
// of 32, into the eight. In each lane the more significant half is the lower one, as memory
// holds the first digit in the lowest byte on a little-endian processor (a big-endian one
// swaps the bytes first); the factor (10^d << h) + 1, for halves of d digits and h bits,
// adds 10^d times the lower half to the upper, and the shift by h brings the sum down.
inline constexpr std::uint64_t kPairFactor = (std::uint64_t{10} << 8) + 1;      // 2561
inline constexpr std::uint64_t kFourFactor = (std::uint64_t{100} << 16) + 1;    // 6553601
inline constexpr std::uint64_t kEightFactor = (std::uint64_t{10000} << 32) + 1; // 42949672960001

inline std::uint32_t EightDigits(std::uint64_t bytes)
{
    if constexpr (std::endian::native == std::endian::big)
    {
        bytes = __builtin_bswap64(bytes);
    }
    bytes = ((bytes & 0x0f0f0f0f0f0f0f0fU) * kPairFactor) >> 8;
    bytes = ((bytes & 0x00ff00ff00ff00ffU) * kFourFactor) >> 16;
    return static_cast<std::uint32_t>(((bytes & 0x0000ffff0000ffffU) * kEightFactor) >> 32);
}

// The first byte from p on that is no "0", eight bytes at a time while all are.
inline const char *SkipZeros(const char *p, const char *end)
{
    if (p == end || *p != '0')
    {
        return p; // most texts: no leading zero at all
    }
    while (end - p >= 8 && Load8(p) == kEightZeros)
    {
        p += 8;
    }
    while (p != end && *p == '0')
    {
        ++p;
    }
    return p;
}

// The first byte from p on that is no digit, eight bytes at a time while all are digits.
// Out of line: only texts of more than 19 digits come here.
[[gnu::noinline]] inline const char *SkipDigits(const char *p, const char *end)
{
    while (end - p >= 8 && AreEightDigits(Load8(p)))
    {
        p += 8;
    }
    while (p != end && IsDigit(*p))
    {
        ++p;
    }
    return p;
}

// Long runs of digits eight at a time into the value (times 10^8 plus them) while eight
// digits stand before `stop`; returns where they end. Out of line: no typed number is that
// long.
[[gnu::noinline]] inline const char *ReadEightDigitsAtATime(const char *p, const char *stop,
                                                            std::uint64_t &value)
{
    std::uint64_t v = value;
    while (stop - p >= 8 && AreEightDigits(Load8(p)))
    {
        v = v * 100000000 + EightDigits(Load8(p));
        p += 8;
    }
    value = v;
    return p;
}

// The digits from p on: the first 19 go into the mantissa (times ten plus the digit), the
// rest are skipped. Returns the first byte after them.
inline const char *ReadDigits(const char *p, const char *end, std::uint64_t &mantissa)
{
    const auto room = static_cast<std::ptrdiff_t>(kChunkDigits);
    const char *const stop = end - p > room ? p + room : end;
    std::uint64_t value = mantissa; // a local: the text's bytes could alias the reference
    if (stop - p >= 16)
    {
        p = ReadEightDigitsAtATime(p, stop, value);
    }
    for (; p != stop && IsDigit(*p); ++p)
    {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    mantissa = value;
    return p == stop && p != end ? SkipDigits(p, end) : p;
}

// The mantissa digits: the integer digits followed by the fraction digits, read in place.
class TDigits
{
public:
    TDigits(std::string_view integer, std::string_view fraction) : integer_(integer), fraction_(fraction) {}
    [[nodiscard]] std::size_t size() const { return integer_.size() + fraction_.size(); }
    [[nodiscard]] char operator[](std::size_t k) const
    {
        return k < integer_.size() ? integer_[k] : fraction_[k - integer_.size()];
    }
    // The `count` digits from `first` on (count at most 19) as an integer.
    [[nodiscard]] std::uint64_t Chunk(std::size_t first, std::size_t count) const
    {
        std::uint64_t value = 0;
        std::size_t k = first;
        const std::size_t end = first + count;
        // Eight at a time where they stand together on one side of the separator.
        for (; end - k >= 8 && (k + 8 <= integer_.size() || k >= integer_.size()); k += 8)
        {
            const char *const p =
                k < integer_.size() ? integer_.data() + k : fraction_.data() + (k - integer_.size());
            value = value * 100000000 + EightDigits(Load8(p));
        }
        for (; k < end; ++k)
        {
            value = value * 10 + static_cast<std::uint64_t>((*this)[k] - '0');
        }
        return value;
    }

    // The number of zeros that the digits end with, eight at a time.
    [[nodiscard]] std::size_t TrailingZeros() const
    {
        const std::size_t in_fraction = TrailingZeros(fraction_);
        return in_fraction == fraction_.size() ? in_fraction + TrailingZeros(integer_) : in_fraction;
    }

private:
    static std::size_t TrailingZeros(std::string_view digits)
    {
        std::size_t k = 0;
        while (digits.size() - k >= 8 && Load8(digits.data() + digits.size() - k - 8) == kEightZeros)
        {
            k += 8;
        }
        while (k < digits.size() && digits[digits.size() - 1 - k] == '0')
        {
            ++k;
        }
        return k;
    }

    std::string_view integer_;
    std::string_view fraction_;
};

// A decimal as the grammar reads it: x = digits[0, count) * 10^power, negated when
// `negative`. Its digits begin with the first that is not 0 (none for a zero); after
// WithoutTrailingZeros (text_to_number.cpp) its count also ends at the last that is not 0.
struct TDecimal
{
    bool negative;
    TDigits digits;
    std::size_t count;
    std::int64_t power;     // of the last digit counted
    std::uint64_t mantissa; // digits[0, count) as an integer where count is at most 19
};

} // namespace numtext::detail
