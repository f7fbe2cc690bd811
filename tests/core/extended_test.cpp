// The extended format as integers: the 128-bit helper, rounding into the format and out of
// it to double, and the exact conversions from double and to and from long double.

#include "calc/extended.h"
#include "calc/rounding.h"
#include "calc/uint128.h"

#include "support/extended_text.h"
#include "support/long_double.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string_view>

namespace
{

using calc::TExtended;
using calc::TUint128;
using testing_text::Extended;
using testing_text::Hex;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// q * d + r == a with r < d, checked with the other operations of the helper.
void ExpectQuotient(const TUint128 &a, std::uint64_t d, const TUint128 &q, std::uint64_t r)
{
    ASSERT_LT(r, d);
    const TUint128 high = calc::Multiply64(q.high, d);
    ASSERT_EQ(high.high, 0U);
    EXPECT_EQ(calc::Multiply64(q.low, d) + TUint128(high.low, 0) + TUint128{r}, a)
        << std::hex << a.high << ":" << a.low << " / " << d;
}

TEST(TUint128, MultipliesAndDividesInBothWays)
{
    std::mt19937_64 random(11);
    const std::uint64_t edges[] = {1,
                                   2,
                                   3,
                                   5,
                                   0xffffffffU,
                                   0x100000000U,
                                   std::uint64_t{1} << 63,
                                   ~std::uint64_t{0},
                                   7450580596923828125U};
    for (int n = 0; n < 200000; ++n)
    {
        const std::uint64_t a = n < 81 ? edges[n % 9] : random() >> (random() % 64);
        const std::uint64_t b = n < 81 ? edges[n / 9] : random() >> (random() % 64) | 1;
        // The 32-bit pieces give the compiler's product (where it has __int128, a real check;
        // elsewhere the two are one, and the division below checks the product).
        const TUint128 product = calc::detail::Multiply64Halves(a, b);
        ASSERT_EQ(product, calc::Multiply64(a, b)) << a << " * " << b;
        EXPECT_EQ(product.low, a * b);

        const TUint128 dividend{random() >> (random() % 64), random()};
        std::uint64_t r1 = 0;
        std::uint64_t r2 = 0;
        const TUint128 q1 = calc::DivideBy64(dividend, b, r1);
        const TUint128 q2 = calc::detail::DivideBy64Halves(dividend, b, r2);
        ASSERT_NO_FATAL_FAILURE(ExpectQuotient(dividend, b, q1, r1));
        ASSERT_EQ(q1, q2);
        ASSERT_EQ(r1, r2);
        std::uint64_t r3 = 0;
        EXPECT_EQ(TUint128{calc::DivideBy64(product, b, r3)}, TUint128{a});
        EXPECT_EQ(r3, 0U);
    }
}

TEST(TUint128, ShiftsAndJams)
{
    const TUint128 x{0x8000000000000001U, 0x0000000000000003U};
    EXPECT_EQ(x << 1, (TUint128{0x0000000000000002U, 0x0000000000000006U}));
    EXPECT_EQ(x >> 64, TUint128{0x8000000000000001U});
    EXPECT_EQ(x << 127, (TUint128{std::uint64_t{1} << 63, 0}));
    EXPECT_EQ(calc::CountLeadingZeros(TUint128{}), 128);
    EXPECT_EQ(calc::CountLeadingZeros(TUint128{1}), 127);
    // Jamming keeps any lost bit as the last one.
    EXPECT_EQ(calc::ShiftRightJamming(TUint128{0b1000}, 3), TUint128{0b1});
    EXPECT_EQ(calc::ShiftRightJamming(TUint128{0b1001}, 3), TUint128{0b1});
    EXPECT_EQ(calc::ShiftRightJamming(TUint128{0b10001}, 3), TUint128{0b11});
    EXPECT_EQ(calc::ShiftRightJamming(x, 200), TUint128{1});
    EXPECT_EQ(calc::ShiftRightJamming(TUint128{}, 200), TUint128{});
}

struct TRounding
{
    const char *name;
    bool negative;
    TUint128 magnitude;
    int exponent;
    bool sticky;
    std::string_view expected; // hex-float text of the extended value
};

TEST(RoundToExtended, RoundsToNearestEvenOnTheExtendedGrid)
{
    const TUint128 one_and_half_ulp = (TUint128{1} << 64) | TUint128{1}; // 1 + 2^-64 at exponent -64
    const TUint128 three_halves_ulp = (TUint128{1} << 64) | TUint128{3}; // 1 + 3 * 2^-64
    const TRounding cases[] = {
        {"exact", false, 3, -1, false, "0xcp-3"},
        {"exact, 64 bits", false, ~std::uint64_t{0}, 0, false, "0xf.fffffffffffffffp+60"},
        {"a tie goes down to even", false, one_and_half_ulp, -64, false, "0x8p-3"},
        {"a tie goes up to even", false, three_halves_ulp, -64, false, "0x8.000000000000002p-3"},
        {"a little more than a tie goes up", false, one_and_half_ulp, -64, true, "0x8.000000000000001p-3"},
        {"the carry makes the next binade", false, TUint128{~std::uint64_t{0}} << 1 | TUint128{1}, -1, false,
         "0x8p+61"},
        {"a negative value keeps its sign", true, one_and_half_ulp, -64, true, "-0x8.000000000000001p-3"},
        // The subnormal grid 2^-16445: half of its unit rounds to even (0), more to one unit.
        {"the least subnormal", false, 1, -16445, false, "0x0.000000000000001p-16385"},
        {"half the least subnormal", false, 1, -16446, false, "0x0p+0"},
        {"half of it, negative", true, 1, -16446, false, "-0x0p+0"},
        {"a little more than half", false, 1, -16446, true, "0x0.000000000000001p-16385"},
        {"three halves of it", false, 3, -16446, false, "0x0.000000000000002p-16385"},
        {"far below it", false, ~std::uint64_t{0}, -17000, false, "0x0p+0"},
        {"the largest subnormal carries to the least normal", false, (TUint128{1} << 64) - TUint128{1},
         -16446, false, "0x8p-16385"},
        // Overflow from 2^16384 - 2^16319, halfway above the largest value, on.
        {"the largest value", false, ~std::uint64_t{0}, 16320, false, "0xf.fffffffffffffffp+16380"},
        {"the overflow itself", false, (TUint128{~std::uint64_t{0}} << 1) | TUint128{1}, 16319, false, "inf"},
        {"just below it", false, (TUint128{~std::uint64_t{0}} << 2) | TUint128{1}, 16318, false,
         "0xf.fffffffffffffffp+16380"},
        {"negative overflow", true, 1, 16384, false, "-inf"},
        {"zero", true, 0, 5, false, "-0x0p+0"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(calc::RoundToExtended(c.negative, c.magnitude, c.exponent, c.sticky)), c.expected);
    }
}

// The reader's fast path cuts as the general cut does wherever its contract holds: any
// non-zero magnitude of up to 128 bits, with or without a sticky fraction below it, whose cut
// lies in the normal range; and the verdict of an exact comparison rounds as a fraction on
// that side of one half would.
TEST(RoundToExtended, TheFastPathAndAVerdictRoundAsTheGeneralCut)
{
    std::mt19937_64 random(20270103);
    for (int n = 0; n < 100000; ++n)
    {
        const int bits = 1 + static_cast<int>(random() % 128);
        // A magnitude of exactly `bits` bits: with `sticky`, the cut's contract, 64 or more.
        const TUint128 magnitude =
            (TUint128{random(), random()} >> (128 - bits)) | (TUint128{1} << (bits - 1));
        const bool sticky = bits >= 64 && random() % 2 == 0;
        const int exponent = static_cast<int>(random() % 20000) - 10000;
        const calc::TCut fast = calc::CutTo64Bits(magnitude, exponent, sticky);
        const calc::TCut general = calc::Cut(magnitude, exponent, sticky, 64, TExtended::kMinExponent);
        ASSERT_EQ(fast.significand, general.significand) << n;
        ASSERT_EQ(fast.exponent, general.exponent) << n;
        ASSERT_EQ(fast.fraction, general.fraction) << n;
    }
    const struct
    {
        std::uint64_t significand;
        int versus;
        std::uint64_t rounded;
    } verdicts[] = {
        {6, -1, 6}, {6, 0, 6}, {6, 1, 7}, // below, on and above the midpoint after an even value
        {7, -1, 7}, {7, 0, 8}, {7, 1, 8}, // and after an odd one
    };
    for (const auto &v : verdicts)
    {
        const calc::TCut cut{v.significand, 0, calc::FractionAgainstHalf(v.versus)};
        EXPECT_EQ(calc::Round(cut, 64).significand, v.rounded) << v.significand << " " << v.versus;
    }
}

TEST(RoundToDouble, RoundsToNearestEvenWithGradualUnderflow)
{
    const struct
    {
        std::string_view extended;
        double expected;
    } cases[] = {
        {"0x8p-3", 1.0},
        {"0x8.0000000000004p-3", 1.0},                   // 1 + 2^-53: a tie, to even
        {"0x8.000000000000cp-3", 0x1.0000000000002p0},   // 1 + 3 * 2^-53: a tie, to even
        {"0x8.0000000000004p+1020", 0x1p+1023},          // ties at the top too
        {"0x8.000000000000401p-3", 0x1.0000000000001p0}, // just above the tie
        {"0xf.ffffffffffffbffp+1020", DBL_MAX},
        {"0xf.ffffffffffffcp+1020", kInfinity}, // DBL_MAX + half an ulp
        {"-0xf.ffffffffffffcp+1020", -kInfinity},
        {"0xd.a763fc8cb9ff9e6p+1325", kInfinity}, // 1e400
        {"0x8p-1077", 0x1p-1074},                 // the least subnormal
        {"0x8p-1078", 0.0},                       // half of it: a tie, to even
        {"-0x8p-1078", -0.0},
        {"0x8.000000000000001p-1078", 0x1p-1074}, // a little more than half
        {"0xcp-1077", 0x1p-1073},                 // 1.5 units: a tie, to even
        {"0xf.ffffffffffffcp-1026", 0x1p-1022},   // the largest subnormal's carry: the least normal
        {"0x0.000000000000001p-16385", 0.0},
        {"inf", kInfinity},
        {"-inf", -kInfinity},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.extended);
        EXPECT_EQ(Hex(calc::RoundToDouble(Extended(c.extended))), Hex(c.expected));
    }
    EXPECT_TRUE(std::isnan(calc::RoundToDouble(Extended("nan"))));
}

TEST(ExtendedFromDouble, IsExactForEveryDouble)
{
    std::mt19937_64 random(12);
    for (int n = 0; n < 100000; ++n)
    {
        const std::uint64_t bits =
            n % 2 == 0 ? random() : random() & 0x800fffffffffffffU; // any, or subnormal
        const double value = std::bit_cast<double>(bits);
        const TExtended extended = calc::ExtendedFromDouble(value);
        if (std::isnan(value))
        {
            ASSERT_TRUE(extended.IsNaN());
            continue;
        }
        // Exact: the double's hex text spells the same value (Extended() refuses inexact ones).
        ASSERT_EQ(Hex(extended), Hex(Extended(Hex(value)))) << Hex(value);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(calc::RoundToDouble(extended)), bits) << Hex(value);
    }
    EXPECT_EQ(Hex(calc::ExtendedFromDouble(0x1p-1074)), "0x8p-1077");
    EXPECT_EQ(Hex(calc::ExtendedFromDouble(-0.0)), "-0x0p+0");
    EXPECT_EQ(Hex(calc::ExtendedFromDouble(DBL_MAX)), "0xf.ffffffffffff8p+1020");
}

#ifdef SHISOKU_LONG_DOUBLE_HOLDS_EXTENDED

TEST(LongDouble, HoldsEveryExtendedValueExactly)
{
    std::mt19937_64 random(13);
    for (int n = 0; n < 100000; ++n)
    {
        // Normal values of any exponent, and subnormals.
        const auto biased = static_cast<std::uint16_t>(n % 8 == 0 ? 0 : 1 + random() % 32766);
        const std::uint64_t significand =
            biased == 0 ? random() >> (1 + random() % 63) : random() | TExtended::kLeadingBit;
        const TExtended value{significand, static_cast<std::uint16_t>(biased | ((random() % 2) << 15))};
        const long double as_long_double = support::ToLongDouble(value);
        ASSERT_EQ(Hex(support::ExtendedFromLongDouble(as_long_double)), Hex(value));
        // The hex text spells the same value as glibc prints it (on x86, the same text).
        std::array<char, 64> printed{};
        std::snprintf(printed.data(), printed.size(), "%La", as_long_double);
        ASSERT_EQ(Hex(Extended(printed.data())), Hex(value));
#ifdef SHISOKU_LONG_DOUBLE_IS_EXTENDED
        ASSERT_EQ(Hex(value), printed.data());
#endif
    }
    EXPECT_EQ(support::ToLongDouble(calc::ExtendedFromDouble(0.1)), static_cast<long double>(0.1));
    EXPECT_EQ(support::ToLongDouble(TExtended::Infinity(true)),
              -std::numeric_limits<long double>::infinity());
    EXPECT_TRUE(std::isnan(support::ToLongDouble(Extended("nan"))));
}

#if LDBL_MANT_DIG == 113
TEST(LongDouble, QuadValuesRoundToTheNearestExtendedValue)
{
    EXPECT_EQ(Hex(support::ExtendedFromLongDouble(1 + 0x1p-64L)), "0x8p-3"); // a tie, to even
    EXPECT_EQ(Hex(support::ExtendedFromLongDouble(1 + 0x1p-64L + 0x1p-100L)), "0x8.000000000000001p-3");
    EXPECT_EQ(Hex(support::ExtendedFromLongDouble(0x1p-16446L)), "0x0p+0");
    EXPECT_EQ(Hex(support::ExtendedFromLongDouble(LDBL_MAX)), "inf");
}
#endif

#endif

} // namespace
