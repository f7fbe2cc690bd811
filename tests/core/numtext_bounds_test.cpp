// The reader's stated bounds, each checked at the step that states it (numtext/scaling.h):
// the tabled and the composed powers of ten against the exact powers, the scaled values of
// the mantissas that come nearest to the margin at every power, and the scaled value of a
// text cut to 38 digits, all exactly, in the reader's own big integers.
//
// The end-to-end tests cannot see a bound that is a little too tight: the texts it would
// read wrongly lie within about 2^-66 of a midpoint, which no sampling hits. Here a power
// whose error reaches kPowerError, or a scaled value that lies kMargin below its exact value,
// fails at once, with the power and the measured error.

#include "big_integer.h"
#include "powers_of_ten.h"
#include "scaling.h"

#include "calc/uint128.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace
{

using calc::TUint128;
using numtext::detail::TBigInteger;

// The integer of the 64-bit limbs, the most significant first.
TBigInteger Integer(std::initializer_list<std::uint64_t> limbs)
{
    TBigInteger n;
    for (const std::uint64_t limb : limbs)
    {
        n.MultiplyAdd(std::uint64_t{1} << 32, limb >> 32);
        n.MultiplyAdd(std::uint64_t{1} << 32, limb & 0xffffffffU);
    }
    return n;
}

TBigInteger Plus(TBigInteger n, std::uint64_t k)
{
    n.MultiplyAdd(1, k);
    return n;
}

// n * 5^five * 2^two, exactly; the exponents of either sign.
struct TExact
{
    TBigInteger n;
    int five = 0;
    int two = 0;
};

TExact PowerOfTen(int q)
{
    return {TBigInteger(std::uint64_t{1}), q, q};
}

// -1, 0 or 1 as a is below, equal to or above b: both sides times the powers that make the
// exponents of both whole.
int Compare(TExact a, TExact b)
{
    const int five = std::min(a.five, b.five);
    const int two = std::min(a.two, b.two);
    a.n.MultiplyByPowerOfFive(a.five - five);
    a.n.ShiftLeft(a.two - two);
    b.n.MultiplyByPowerOfFive(b.five - five);
    b.n.ShiftLeft(b.two - two);
    return Compare(a.n, b.n);
}

// The least t in [1, limit] with x < (n + t / 2^bits) * 2^e, limit + 1 when there is none:
// with n * 2^e <= x, the error of n * 2^e lies in [(t - 1) / 2^bits, t / 2^bits) units of
// 2^e.
std::uint64_t ErrorAbove(const TExact &x, const TBigInteger &n, int e, int bits, std::uint64_t limit)
{
    TBigInteger scaled = n;
    scaled.ShiftLeft(bits);
    std::uint64_t low = 0; // x is not below (n + low / 2^bits) * 2^e
    std::uint64_t high = limit + 1;
    while (high - low > 1)
    {
        const std::uint64_t middle = low + (high - low) / 2;
        if (middle <= limit && Compare(x, {Plus(scaled, middle), 0, e - bits}) < 0)
        {
            high = middle;
        }
        else
        {
            low = middle;
        }
    }
    return high;
}

// The errors of the scaled values are measured in 2^62 units of their rest.
constexpr int kErrorBits = 62;

// The table's reach, and with it that of the composed powers.
constexpr int kFirstPower = numtext::detail::kFirstPowerIndex * numtext::detail::kPowerStep;
constexpr int kLastPower =
    (numtext::detail::kFirstPowerIndex + static_cast<int>(numtext::detail::kTabledPowersOfTen.size())) *
        numtext::detail::kPowerStep -
    1;

TEST(ReaderBounds, TheTabledPowersAreTheExactPowersRoundedDown)
{
    for (std::size_t k = 0; k < numtext::detail::kTabledPowersOfTen.size(); ++k)
    {
        const auto &tabled = numtext::detail::kTabledPowersOfTen[k];
        const int q = (numtext::detail::kFirstPowerIndex + static_cast<int>(k)) * numtext::detail::kPowerStep;
        SCOPED_TRACE("10^" + std::to_string(q));
        ASSERT_NE(tabled.high >> 63, 0U);
        const TBigInteger p = Integer({tabled.high, tabled.low});
        EXPECT_LE(Compare({p, 0, tabled.exponent}, PowerOfTen(q)), 0);
        EXPECT_LT(Compare(PowerOfTen(q), {Plus(p, 1), 0, tabled.exponent}), 0);
    }
}

TEST(ReaderBounds, TheStepPowersAreExact)
{
    for (int r = 0; r < numtext::detail::kPowerStep; ++r)
    {
        const auto &step = numtext::detail::kStepPowers[static_cast<std::size_t>(r)];
        EXPECT_EQ(Compare({Integer({step.significand.high, step.significand.low}), 0, step.exponent},
                          PowerOfTen(r)),
                  0)
            << "10^" << r;
    }
}

// Every power that the scaling takes, cached or composed, within [P, P + kPowerError) units
// of P's last place. (The worst, 2.69 units, is 10^-348.)
TEST(ReaderBounds, EveryPowerLiesWithinItsStatedError)
{
    constexpr int kBits = 10; // the error measured in 1/1024 of a unit
    constexpr std::uint64_t kLimit = std::uint64_t{numtext::detail::kPowerError} << kBits;
    std::uint64_t worst = 0;
    int worst_power = 0;
    for (int q = kFirstPower; q <= kLastPower; ++q)
    {
        const numtext::detail::TPower128 p = numtext::detail::PowerOfTen(q);
        ASSERT_NE(p.significand.high >> 63, 0U) << "10^" << q;
        const TBigInteger n = Integer({p.significand.high, p.significand.low});
        ASSERT_LE(Compare({n, 0, p.exponent}, PowerOfTen(q)), 0) << "10^" << q << " rounded up";
        const std::uint64_t error = ErrorAbove(PowerOfTen(q), n, p.exponent, kBits, kLimit);
        if (error > worst)
        {
            worst = error;
            worst_power = q;
        }
    }
    EXPECT_LE(worst, kLimit) << "10^" << worst_power
                             << " lies more than kPowerError = " << numtext::detail::kPowerError
                             << " units above its 128 bits";
    RecordProperty("worst_power_error_in_1024ths", std::to_string(worst));
    RecordProperty("worst_power", std::to_string(worst_power));
}

// The 192 bits of a scaled value plus `add` units of its rest, as an integer.
TBigInteger Raised(const numtext::detail::TScaled &scaled, const TUint128 &add)
{
    const TUint128 rest = scaled.rest + add;
    const std::uint64_t carry = rest < scaled.rest ? 1 : 0;
    const std::uint64_t significand = scaled.significand + carry;
    return Integer({significand < carry ? 1U : 0U, significand, rest.high, rest.low});
}

// How far below x a scaled value lies, in 2^62 units of its rest: the least t with x below
// the value plus t * 2^62 units, up to kCutMargin's count and one more; 0 when the value lies
// above x.
std::uint64_t ScaleError(const numtext::detail::TScaled &scaled, const TExact &x)
{
    const int e = scaled.exponent - 128;
    if (Compare({Raised(scaled, 0), 0, e}, x) > 0)
    {
        return 0;
    }
    const std::uint64_t limit = (numtext::detail::kCutMargin >> kErrorBits).low;
    std::uint64_t low = 0;
    std::uint64_t high = limit + 1;
    while (high - low > 1)
    {
        const std::uint64_t middle = low + (high - low) / 2;
        if (Compare(x, {Raised(scaled, TUint128{middle} << kErrorBits), 0, e}) < 0)
        {
            high = middle;
        }
        else
        {
            low = middle;
        }
    }
    return high;
}

// The measured worst of the scaled values at every power, against the margin.
class TWorst
{
public:
    void Add(std::uint64_t error, int q, const std::string &mantissa)
    {
        if (error > error_)
        {
            error_ = error;
            where_ = "10^" + std::to_string(q) + " times " + mantissa;
        }
    }
    // Checks that the error lies below `bound` units (the test's failure names the case).
    void ExpectBelow(const TUint128 &bound, const char *name) const
    {
        EXPECT_LE(TUint128{error_} << kErrorBits, bound)
            << where_ << " lies about " << error_ << " * 2^62 units of its rest below its exact value, "
            << "beyond " << name;
    }
    [[nodiscard]] std::uint64_t Error() const { return error_; }

private:
    std::uint64_t error_ = 0;
    std::string where_;
};

std::string Text(const TUint128 &n)
{
    return std::to_string(n.high) + " * 2^64 + " + std::to_string(n.low);
}

// The mantissas nearest to the margin at 10^q: the scaled value's error is the mantissa times
// the power's error, doubled where the product has to be normalised by a bit. So the largest
// mantissa, and the largest whose product with P normalises (M P < 2^191, that is M below
// 2^191 / P): for 64 bits, and for the 128-bit mantissas of up to 38 digits (below 2^127,
// shifted to their top bit).
TEST(ReaderBounds, TheScaledValuesLieWithinTheMargin)
{
    TWorst worst64;
    TWorst worst128;
    for (int q = kFirstPower; q <= kLastPower; ++q)
    {
        const numtext::detail::TPower128 p = numtext::detail::PowerOfTen(q);
        const TBigInteger power = Integer({p.significand.high, p.significand.low});
        for (const std::uint64_t m :
             {~std::uint64_t{0}, Integer({(std::uint64_t{1} << 63) - 1, ~std::uint64_t{0}, ~std::uint64_t{0}})
                                     .DivideWithSmallQuotient(power)
                                     .low})
        {
            if (m >> 63 == 0)
            {
                continue; // no such mantissa normalises at this power
            }
            const std::uint64_t error = ScaleError(numtext::detail::Scale(m, q), {TBigInteger(m), q, q});
            ASSERT_NE(error, 0U) << "10^" << q << " times " << m << " scaled from above";
            worst64.Add(error, q, std::to_string(m));
        }
        const TUint128 largest128 =
            Integer({(std::uint64_t{1} << 62) - 1, ~std::uint64_t{0}, ~std::uint64_t{0}, ~std::uint64_t{0}})
                .DivideWithSmallQuotient(power);
        for (const TUint128 &m : {TUint128{~std::uint64_t{0} >> 1, ~std::uint64_t{0}}, largest128})
        {
            const std::uint64_t error = ScaleError(numtext::detail::Scale(m, q), {TBigInteger(m), q, q});
            ASSERT_NE(error, 0U) << "10^" << q << " times " << Text(m) << " scaled from above";
            worst128.Add(error, q, Text(m));
        }
    }
    // The bound that Scale's comments derive from the powers' error, 2 kPowerError 2^64 + 2
    // units, and the margin that the rounding takes.
    worst64.ExpectBelow(numtext::detail::kScaledError, "kScaledError, 2 kPowerError 2^64");
    worst128.ExpectBelow(numtext::detail::kScaledError, "kScaledError, 2 kPowerError 2^64 + 2");
    worst64.ExpectBelow(numtext::detail::kMargin, "kMargin");
    worst128.ExpectBelow(numtext::detail::kMargin, "kMargin");
    RecordProperty("worst_64_bit_error_in_2_62ths", std::to_string(worst64.Error()));
    RecordProperty("worst_128_bit_error_in_2_62ths", std::to_string(worst128.Error()));
}

// A text of more than 38 digits lies below (w + 1) * 10^q, w its leading 38 digits, and its
// scaled value is w's: that lies below x by less than kCutMargin units. The step from w to
// w + 1 is largest for the least w, 10^37.
TEST(ReaderBounds, TheScaledValueOfACutTextLiesWithinTheCutMargin)
{
    const TUint128 w = calc::Multiply64(10000000000000000000U, 1000000000000000000U); // 10^37
    TWorst worst;
    for (int q = kFirstPower; q <= kLastPower; ++q)
    {
        const std::uint64_t error = ScaleError(numtext::detail::Scale(w, q), {Plus(TBigInteger(w), 1), q, q});
        ASSERT_NE(error, 0U) << "10^" << q;
        worst.Add(error, q, "(10^37 + 1)");
    }
    worst.ExpectBelow(numtext::detail::kCutMargin, "kCutMargin");
    RecordProperty("worst_cut_error_in_2_62ths", std::to_string(worst.Error()));
}

} // namespace
