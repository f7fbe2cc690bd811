// The number text against glibc, kind by kind, side by side in one run: the calculator's
// reading (TextToNumber) against strtold, and its writing (NumberToText) against
// snprintf("%.17Le"), each on fixed corpora (fixed seeds), then a table of the ratios.
//
//   build/bin/numtext_bench                            everything, then the tables
//   build/bin/numtext_bench --benchmark_filter=Read/   reading only
//
// One iteration of a benchmark converts its corpus once with each of the two, in chunks of
// a few texts, alternately (ours first in one chunk, glibc's in the next), each timed on its
// own: both see the machine in the same state, however busy it is. The figures are each
// one's fastest iteration (the best of N, N the iterations), per text, and their ratio, ours
// over glibc's. The worst cases are texts timed one by one in the same way, for the ratio of
// the single text on which ours does worst. Reading is also timed on long texts, accepted and
// rejected, in nanoseconds a byte, to show that it is linear in the length of the text.

#include "numtext/numtext.h"

#include "calc/errors.h"
#include "extended/texts_near_midpoints.h"
#include "support/decimal_texts.h"
#include "support/long_double.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using TClock = std::chrono::steady_clock;

// ---- Corpora ------------------------------------------------------------------------------

using testing_text::Between;
using testing_text::Laid;
using testing_text::NearMidpoint;
using testing_text::Odd65;
using testing_text::RandomText;
using testing_text::SignificantDigits;
using testing_text::Spelt;
using testing_text::TextAtTheEnds;

using TGenerator = std::function<std::string(std::mt19937_64 &)>;

// All texts of a corpus come from one engine seeded here, so each call of the generator starts
// where the last one left the engine. A generator that draws one number more or less changes every
// text after it. Duplicates are kept, and the size is that asked for.
std::vector<std::string> Corpus(std::uint64_t seed, std::size_t size, const TGenerator &generate)
{
    std::mt19937_64 random(seed);
    std::vector<std::string> texts;
    while (texts.size() < size)
    {
        texts.push_back(generate(random));
    }
    return texts;
}

// A rejected text becomes plus infinity, whatever its sign, so two rejected texts compare equal.
// The one caller, LeadingDigitsDecide, needs this to compare two readings without handling
// exceptions; it passes digits without a sign.
calc::TExtended ReadOrInfinity(const std::string &text)
{
    try
    {
        return numtext::TextToNumber(text, '.');
    }
    catch (const calc::EConvertError &)
    {
        return calc::TExtended::Infinity(false);
    }
}

// Whether the leading 19 digits w of a text of more digits decide its rounding: w and w + 1
// (with the power of ten of w's last digit) read alike.
bool LeadingDigitsDecide(const std::string &digits, int power)
{
    // The text needs at least 19 digits, or the substring is shorter than w_power below assumes;
    // the caller draws 20 to 60. Nineteen nines plus one is 10^19, which still fits in 64 bits
    // (about 1.8 * 10^19), so the increment cannot wrap. The result may then have 20 digits, with
    // the same power for its last digit.
    const std::string w = digits.substr(0, 19);
    const std::string next = std::to_string(std::stoull(w) + 1);
    // `power` belongs to the last of all the digits, so dropping digits raises it by their number:
    // 25 digits with power -10 leave w with power -10 + 25 - 19 = -4.
    const int w_power = power + static_cast<int>(digits.size()) - 19;
    return ReadOrInfinity(testing_text::Scientific(w, w_power)) ==
           ReadOrInfinity(testing_text::Scientific(next, w_power));
}

// What a person types: "12.5", "-0.003", "1e10", "250", "3.14159".
std::string TypedText(std::mt19937_64 &random)
{
    std::string digits;
    const std::size_t count = Between(random, std::size_t{1}, std::size_t{8});
    for (std::size_t k = 0; k < count; ++k)
    {
        digits += static_cast<char>('0' + random() % 10);
    }
    // With three digits 123, position 0 gives ".123" or "0.123", 1 gives "1.23", 3 gives "123."
    // and 4 leaves "123". Leading zeros can occur too, since the digits are drawn without regard
    // to place.
    const std::size_t point = Between(random, std::size_t{0}, count + 1); // count + 1: no point
    if (point <= count)
    {
        digits.insert(point, point == 0 && random() % 2 == 0 ? "0." : ".");
    }
    std::string text = random() % 6 == 0 ? "-" : "";
    text += digits;
    if (random() % 6 == 0)
    {
        text += "e" + std::to_string(Between(random, -20, 20));
    }
    return text;
}

// What the display shows: results of the four operations on typed numbers, as NumberToText
// writes them (up to 15 digits, fixed point or scientific).
std::vector<double> CalculatorResults(std::uint64_t seed)
{
    // The divisors run from 1 to 1000, so neither division meets a zero and the results are
    // finite.
    std::mt19937_64 random(seed);
    std::vector<double> values;
    while (values.size() < 1000)
    {
        const auto a = static_cast<double>(random() % 100000) / static_cast<double>(1 + random() % 1000);
        const auto b = static_cast<double>(1 + random() % 1000);
        const std::array results{a + b, a - b, a * b, a / b};
        // The index cycles with the number of values kept, so the 1000 values hold 250 each of
        // sums, differences, products and quotients. The other three results of a round are
        // dropped.
        values.push_back(results[values.size() % 4]);
    }
    return values;
}

// Any finite double, every binade equally likely, subnormals among them.
std::vector<double> AnyDoubles(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<double> values;
    while (values.size() < 1000)
    {
        // The 64 random bits are taken as the double's own representation, which makes sign,
        // exponent field and fraction independent. An exponent field of all ones, one draw in
        // 2048, is an infinity or a NaN and is drawn again.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
        {
            values.push_back(value);
        }
    }
    return values;
}

// Extended values that are no double, of every exponent.
std::vector<calc::TExtended> ExtendedValues(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<calc::TExtended> values;
    while (values.size() < 1000)
    {
        // Setting the leading bit makes the significand a normalized one. The exponent field runs
        // from 1 to 32766, which leaves out 0 (zero and subnormals) and 32767 (infinities and
        // NaNs); bit 15 is the sign.
        values.push_back({random() | calc::TExtended::kLeadingBit,
                          static_cast<std::uint16_t>((1 + random() % 32766) | ((random() % 2) << 15))});
    }
    return values;
}

// ---- The kinds of text ----------------------------------------------------------------------

struct TKind
{
    const char *name;  // the benchmark's
    const char *label; // the table's
    double goal;       // at most this ratio
    std::vector<std::string> texts;
};

std::vector<TKind> ReadingKinds()
{
    // The order of the calls to `add` is the order of registration in main. Each random kind has
    // an engine and a seed of its own, so a kind can be added or changed without altering the
    // texts of the others.
    std::vector<TKind> kinds;
    const auto add =
        [&kinds](const char *name, const char *label, double goal, std::vector<std::string> texts)
    {
        kinds.push_back({name, label, goal, std::move(texts)});
    };

    add("typed", "typed by a person: 12.5, -0.003, 1e10", 0.5, Corpus(1, 1000, TypedText));
    {
        // The writer under test supplies this corpus, so a change in what NumberToText writes also
        // changes what this kind reads.
        std::vector<std::string> shown;
        for (const double value : CalculatorResults(2))
        {
            shown.push_back(numtext::NumberToText(calc::ExtendedFromDouble(value), '.'));
        }
        add("shown", "shown by the calculator (NumberToText)", 0.5, std::move(shown));
    }
    add("short_exact_or_double_midpoint",
        "<= 19 digits, exactly representable or next to a double midpoint, double range", 0.5,
        Corpus(3, 1000,
               [](std::mt19937_64 &random)
               {
                   if (random() % 2 == 0)
                   {
                       // m * 2^j, m below 2^40, of at most 19 digits.
                       for (;;)
                       {
                           const calc::TUint128 m{1 + random() % (std::uint64_t{1} << 40)};
                           const testing_text::TDecimalText digits =
                               testing_text::Expansion(m, Between(random, -20, 40));
                           // A negative j can make the expansion long: m * 2^-20 is m * 5^20 /
                           // 10^20, and 5^20 has 14 digits, so an odd m of 13 digits gives at
                           // least 26. Such draws are thrown away and both m and j are drawn anew.
                           if (digits.digits.size() <= 19)
                           {
                               return Laid(random, digits);
                           }
                       }
                   }
                   // A double midpoint (54-bit odd m), cut to 17 to 19 digits.
                   const calc::TUint128 m{(random() >> 10) | (std::uint64_t{1} << 53) | 1};
                   // The 54 bits of m are one more than a double holds, and the last is set, so in
                   // the normal range the value lies exactly halfway between two doubles. At the
                   // upper end, 54 bits times 2^970 stay just below 2^1024, the end of the double
                   // range. Cutting the expansion then leaves a short text close to the midpoint.
                   const testing_text::TDecimalText digits =
                       testing_text::Expansion(m, Between(random, -1100, 970));
                   return Laid(random,
                               testing_text::Cut(digits, Between(random, std::size_t{17}, std::size_t{19})));
               }));
    // As the two kinds above that the short route reads, 10^power within 10^+-27, each spelt in
    // every way the grammar takes (blanks, signs, fixed point and zeros, exponent forms).
    add("spelt_exact", "<= 19 digits, 10^+-27, exactly a double, spelt in every way", 0.5,
        Corpus(14, 1000,
               [](std::mt19937_64 &random)
               {
                   for (;;)
                   {
                       // m * 2^j, m of 1 to 53 bits.
                       const calc::TUint128 m{(random() >> Between(random, 11, 63)) | 1};
                       const testing_text::TDecimalText digits =
                           testing_text::Expansion(m, Between(random, -27, 60));
                       // Both limits have to hold for the same draw, so a miss on either starts
                       // over with a new m. 5^27 is about 7.45 * 10^18 and fits in 64 bits while
                       // 5^28 does not, which makes 10^27 the largest power of ten that an
                       // extended value holds exactly.
                       if (digits.digits.size() <= 19 && digits.power >= -27 && digits.power <= 27)
                       {
                           return Spelt(random, digits.digits, digits.power);
                       }
                   }
               }));
    add("spelt_near_double_midpoint", "<= 19 digits, 10^+-27, next to a double midpoint, spelt in every way",
        0.5,
        Corpus(15, 1000,
               [](std::mt19937_64 &random)
               {
                   for (;;)
                   {
                       // A double midpoint (54-bit odd m) cut to 17 to 19 digits.
                       const calc::TUint128 m{(random() >> 10) | (std::uint64_t{1} << 53) | 1};
                       const testing_text::TDecimalText cut =
                           testing_text::Cut(testing_text::Expansion(m, Between(random, -90, 100)),
                                             Between(random, std::size_t{17}, std::size_t{19}));
                       // The range of j reaches a little past the limits on purpose of coverage at
                       // both edges: 2^153 is about 1.1 * 10^46, whose 17 digits end at 10^30, and
                       // 2^-37 is about 7.3 * 10^-12, whose 17 digits end at 10^-28. This test
                       // removes what falls outside.
                       if (cut.power >= -27 && cut.power <= 27)
                       {
                           return Spelt(random, cut.digits, cut.power);
                       }
                   }
               }));
    add("short_any_exponent", "<= 19 digits, random, any exponent of a double", 0.5,
        Corpus(4, 1000, [](std::mt19937_64 &random) { return RandomText(random, 1, 19, -308, 308); }));
    add("short_ends", "<= 19 digits, random, at the ends of the extended range", 0.5,
        Corpus(5, 1000, [](std::mt19937_64 &random) { return TextAtTheEnds(random, 1, 19); }));
    {
        std::vector<std::string> middle;
        std::vector<std::string> ends;
        for (const auto &near : cases::kTextsNearMidpoints)
        {
            const std::string text(near.text);
            // A text without an 'e' gives npos, which is also greater than 21, so std::stoi below
            // is reached only by texts that have an exponent.
            if (text.find('e') > 21) // more than 19 digits
            {
                continue;
            }
            const int exponent = std::stoi(text.substr(text.find('e') + 1));
            (exponent > -4000 && exponent < 4000 ? middle : ends).push_back(text);
        }
        add("short_near_midpoint", "<= 19 digits within 2^-61 of a 64-bit midpoint, double range", 0.5,
            std::move(middle));
        add("short_near_midpoint_ends", "<= 19 digits within 2^-61 of a 64-bit midpoint, at the ends", 0.5,
            std::move(ends));
    }
    add("long_random", "> 19 digits (20 to 60), random, any exponent of a double", 0.5,
        Corpus(6, 1000, [](std::mt19937_64 &random) { return RandomText(random, 20, 60, -308, 308); }));
    {
        // Random texts of 20 to 60 digits sorted by whether w and w + 1 read alike.
        std::mt19937_64 random(7);
        std::vector<std::string> decided;
        std::vector<std::string> undecided;
        // The loop goes on until the rarer of the two sorts has its 1000 texts; from then on
        // surplus texts of the other sort are drawn, classified and dropped.
        while (decided.size() < 1000 || undecided.size() < 1000)
        {
            const std::string digits =
                SignificantDigits(random, Between(random, std::size_t{20}, std::size_t{60}));
            // The drawn number is the place of the first digit, and this turns it into the power
            // of the last one. With 20 digits and a first digit at 10^5 it gives 5 - 20 + 1 = -14.
            // The size of the number thus does not depend on how many digits it has.
            const int power = Between(random, -308, 308) - static_cast<int>(digits.size()) + 1;
            auto &kind = LeadingDigitsDecide(digits, power) ? decided : undecided;
            if (kind.size() < 1000)
            {
                kind.push_back(Laid(random, digits, power));
            }
        }
        add("long_first_19_decide", "> 19 digits whose first 19 digits decide", 0.5, std::move(decided));
        add("long_first_19_do_not_decide", "> 19 digits whose first 19 digits do not decide", 1.0,
            std::move(undecided));
    }
    const auto longNearMidpoint = [](std::mt19937_64 &random)
    {
        return NearMidpoint(random, Odd65(random), Between(random, -1140, 960), 20, 60, true);
    };
    add("long_near_midpoint", "> 19 digits next to a 64-bit midpoint, double range", 1.0,
        Corpus(8, 1000, longNearMidpoint));
    add("long_ends", "> 19 digits (20 to 60), random, at the ends of the extended range", 1.0,
        Corpus(9, 1000, [](std::mt19937_64 &random) { return TextAtTheEnds(random, 20, 60); }));
    add("long_near_midpoint_ends", "> 19 digits next to a 64-bit midpoint, at the ends", 1.0,
        Corpus(10, 300,
               [](std::mt19937_64 &random)
               {
                   switch (random() % 3)
                   {
                   case 0: // subnormal
                       // The least subnormal is 2^-16445, so an odd multiple of 2^-16446 lies
                       // halfway between two neighbours. The multiplier has at most 64 bits, which
                       // keeps the value below 2^-16382, the least normal number. The random shift
                       // spreads the multipliers over all lengths, down to a single bit.
                       return NearMidpoint(random,
                                           calc::TUint128{random() >> (random() % 64)} | calc::TUint128{1},
                                           -16446, 20, 60, false);
                   case 1: // the bottom of the normal range
                       // A 65-bit multiplier times 2^-16446 is at least 2^-16382, so even the
                       // lowest exponent here gives a normal number.
                       return NearMidpoint(random, Odd65(random), Between(random, -16446, -16380), 20, 60,
                                           false);
                   default: // the top binades
                       // 65 bits times 2^16319 stay below 2^16384, so the highest exponent here is
                       // that of the top binade.
                       return NearMidpoint(random, Odd65(random), Between(random, 16250, 16319), 20, 60,
                                           false);
                   }
               }));
    add("digits_20_to_40", "20 to 40 digits, random", 1.0,
        Corpus(11, 1000, [](std::mt19937_64 &random) { return RandomText(random, 20, 40, -300, 300); }));
    add("digits_41_to_800", "41 to 800 digits, random", 1.0,
        Corpus(12, 300, [](std::mt19937_64 &random) { return RandomText(random, 41, 800, -300, 300); }));
    // Twenty texts already make 200 to 640 KB to read with each of the two in every iteration,
    // hence the small corpus.
    add("digits_10000_or_more", "10,000 to 32,000 digits, random", 1.0,
        Corpus(13, 20, [](std::mt19937_64 &random) { return RandomText(random, 10000, 32000, -300, 300); }));
    return kinds;
}

// Texts on which reading works hardest, each up to the field's 32,767 bytes, timed one by one.
struct TWorstCase
{
    std::string label;
    std::string text;
};

std::vector<TWorstCase> WorstCases()
{
    // One engine serves all the cases in turn, so a case that draws numbers, added or removed in
    // the middle, changes the random digits of those that follow it.
    std::mt19937_64 random(20);
    std::vector<TWorstCase> texts;
    const auto add = [&texts](std::string label, std::string text)
    {
        texts.push_back({std::move(label), std::move(text)});
    };
    // Appends random digits up to `size` bytes in all, counting what is already there. A text that
    // is long enough comes back unchanged.
    const auto fill = [&random](std::string text, std::size_t size)
    {
        while (text.size() < size)
        {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    constexpr std::size_t kField = 32767;

    // The six bytes held back are those of "e-4950", so the whole text is exactly kField bytes.
    add("0. and random digits, e-4950", fill("0.", kField - 6) + "e-4950");
    add("random digits, the point after 4,000", fill(SignificantDigits(random, 4000) + ".", kField));
    add("9.999... (32,767 bytes)", "9." + std::string(kField - 2, '9'));

    // The shift is done before the OR, so this is an odd number below 2^63. Times 2^-16446 it is
    // below 2^-16383, which is subnormal, and being odd it is halfway between two multiples of
    // 2^-16445.
    const calc::TUint128 subnormal{random() >> 1 | 1};
    const testing_text::TDecimalText low = testing_text::Expansion(subnormal, -16446); // about 11,500 digits
    const std::size_t size = low.digits.size();
    add("a subnormal midpoint exactly (a tie)", testing_text::Scientific(low));
    add("a subnormal midpoint, a hair below", testing_text::Scientific(testing_text::HairBelow(low)));
    // The zeros put the deciding 1 as far back as the field allows, so the text differs from the
    // tie only in its last digit. The ten bytes held back are for that 1 and for the rest of the
    // spelling, such as the exponent. The subtraction is unsigned and needs `size` to be at most
    // kField - 10.
    add("a subnormal midpoint, then zeros and a 1",
        testing_text::Scientific(testing_text::Followed(low, std::string(kField - 10 - size, '0') + "1")));
    // The number of zeros is the places after the point less those the digits take up: digits 75
    // with power -4 need 4 - 2 = 2 zeros, which gives 0.0075. This holds only while the power is
    // at least as far below zero as there are digits.
    add("a subnormal midpoint, as 0.000... without an exponent",
        "0." + std::string(static_cast<std::size_t>(-low.power) - size, '0') + low.digits);
    // The text grows from `size` to kField - 12 digits, and the power of the last digit falls by
    // the difference, so that the first digit keeps its place. Five digits with power -10 made
    // into eight would need -10 + 5 - 8 = -13; the first stands at 10^-6 both times.
    add("a subnormal midpoint, its first 5,000 digits, then random ones",
        testing_text::Scientific(fill(low.digits.substr(0, 5000), kField - 12),
                                 low.power + static_cast<int>(size) - static_cast<int>(kField - 12)));

    add("a midpoint in the least normal binade exactly",
        testing_text::Scientific(testing_text::Expansion(Odd65(random), -16446)));

    // An integer of 4,933 digits.
    const std::string top = testing_text::Expansion(Odd65(random), 16319).digits;
    add("a midpoint in the top binade exactly (4,933 digits)", top);
    // Point and final 1 take the two bytes subtracted. The value exceeds the midpoint only by that
    // last digit, so no shorter prefix tells it from a tie.
    add("the same, then .000...1 to 32,767 bytes",
        top + "." + std::string(kField - top.size() - 2, '0') + "1");
    add("the same, then random digits", fill(top + ".", kField));
    // This is (2^64 - 1) * 2^16320, or 2^16384 - 2^16320: all 64 significand bits set at the
    // highest exponent.
    add("the largest extended value exactly",
        testing_text::Expansion(calc::TUint128{~std::uint64_t{0}}, 16320).digits);
    // The multiplier is 2^65 - 1, so the value is 2^16384 - 2^16319, halfway between the largest
    // finite value and 2^16384. Rounding a tie to even goes up here, out of the range.
    add("the overflow threshold exactly (rejected)",
        testing_text::Expansion((calc::TUint128{1, 0} << 1) - calc::TUint128{1}, 16319).digits);
    add("1 and 32,766 zeros (rejected)", "1" + std::string(kField - 1, '0'));
    // The 1 stands at 10^-32765, far below half the least subnormal, so the digits have to be
    // passed over one after another only to give zero.
    add("0.000...01 (zero)", "0." + std::string(kField - 3, '0') + "1");
    // Takes the first entry that fits and stops; if the table has none, this case is simply
    // absent.
    for (const auto &near : cases::kTextsNearMidpoints)
    {
        const std::string text(near.text);
        if (text.find("e-49") != std::string::npos && text.find('e') <= 21)
        {
            add("19 digits within 2^-61 of a midpoint at the bottom", text);
            break;
        }
    }
    return texts;
}

// ---- Timing ---------------------------------------------------------------------------------

// Nanoseconds for reading texts[begin, end) with each.
double ReadOurs(const std::vector<std::string> &texts, std::size_t begin, std::size_t end)
{
    const auto start = TClock::now();
    for (std::size_t k = begin; k < end; ++k)
    {
        // The try block is inside the timed loop, so for a rejected text the time includes
        // throwing, unwinding and catching. One rejected text does not end the chunk.
        try
        {
            benchmark::DoNotOptimize(numtext::TextToNumber(texts[k], '.'));
        }
        catch (const calc::EConvertError &error)
        {
            benchmark::DoNotOptimize(error.Message().size());
        }
    }
    return std::chrono::duration<double, std::nano>(TClock::now() - start).count();
}

// The loop and the clock readings match those of ReadOurs, so their cost weighs on both alike.
// strtold takes its decimal point from the C locale; a program starts in the "C" locale, where it
// is the '.' that the corpora use.
double ReadGlibc(const std::vector<std::string> &texts, std::size_t begin, std::size_t end)
{
    const auto start = TClock::now();
    for (std::size_t k = begin; k < end; ++k)
    {
        benchmark::DoNotOptimize(std::strtold(texts[k].c_str(), nullptr));
    }
    return std::chrono::duration<double, std::nano>(TClock::now() - start).count();
}

// The best of each over the iterations, nanoseconds per item.
struct TSideBySide
{
    // Starting at infinity lets the first iteration's time replace it through std::min without a
    // special case.
    double ours = std::numeric_limits<double>::infinity();
    double glibc = std::numeric_limits<double>::infinity();
};

// Runs the state's iterations over `count` items in chunks of `chunk`, each chunk timed by
// both in turn (`time(first, begin, end)` for ours when `first`), and keeps the best
// iteration of each.
template <typename TTime>
TSideBySide Alternate(benchmark::State &state, std::size_t count, std::size_t chunk, TTime time)
{
    // Both `count` and `chunk` must be above zero: the times are divided by the first, and a chunk
    // of zero would never advance the loop.
    TSideBySide best;
    bool ours_first = true;
    for (auto _ : state)
    {
        double ours = 0;
        double glibc = 0;
        for (std::size_t begin = 0; begin < count; begin += chunk)
        {
            // The last chunk may be shorter: 1000 items in chunks of 300 end with the range from
            // 900 to 1000.
            const std::size_t end = std::min(begin + chunk, count);
            if (ours_first)
            {
                ours += time(true, begin, end);
                glibc += time(false, begin, end);
            }
            else
            {
                glibc += time(false, begin, end);
                ours += time(true, begin, end);
            }
            // The flag is not reset between iterations. A corpus that makes a single chunk
            // therefore still has the order swapped, from one iteration to the next.
            ours_first = !ours_first;
        }
        // The two minima are kept apart, so the ratio below may pair times from different
        // iterations. Each is the time least disturbed for its own side.
        best.ours = std::min(best.ours, ours / static_cast<double>(count));
        best.glibc = std::min(best.glibc, glibc / static_cast<double>(count));
    }
    // The library's own time column covers the reading or writing by both together, so only these
    // counters tell the two apart.
    state.counters["ours_ns"] = best.ours;
    state.counters["glibc_ns"] = best.glibc;
    state.counters["ratio"] = best.ours / best.glibc;
    return best;
}

// The results for the tables, the best over repetitions, in the order of registration.
struct TLine
{
    std::string label;
    double goal; // 0: none
    TSideBySide best;
};

// The index is one of the three table constants below and is not checked; a further table needs a
// larger array as well. The vectors are built on first use and live until the program ends, so
// main can print them after the benchmarks have run.
std::vector<TLine> &Lines(int table)
{
    static std::array<std::vector<TLine>, 3> lines;
    return lines[static_cast<std::size_t>(table)];
}

// The label is the key. Google Benchmark calls a benchmark function more than once, while it looks
// for the number of iterations and again for repetitions, and these calls must end up in one line.
// Two kinds with the same label in one table would be merged too, under the goal of the first.
void Record(int table, const std::string &label, double goal, const TSideBySide &result)
{
    auto &lines = Lines(table);
    const auto it =
        std::find_if(lines.begin(), lines.end(), [&label](const TLine &l) { return l.label == label; });
    if (it == lines.end())
    {
        lines.push_back({label, goal, result});
        return;
    }
    it->best.ours = std::min(it->best.ours, result.ours);
    it->best.glibc = std::min(it->best.glibc, result.glibc);
}

// Ours alone: nanoseconds a text and a byte, the best over repetitions.
struct TAlone
{
    std::string label;
    double per_text;
    double per_byte;
};

std::vector<TAlone> &Alone()
{
    static std::vector<TAlone> alone;
    return alone;
}

// Merges repeated calls by label, as Record does. Benchmarks with different arguments need
// different labels, which is why ReadLongText puts the size in its own.
void RecordAlone(const std::string &label, double per_text, double per_byte)
{
    auto &alone = Alone();
    const auto it =
        std::find_if(alone.begin(), alone.end(), [&label](const TAlone &a) { return a.label == label; });
    if (it == alone.end())
    {
        alone.push_back({label, per_text, per_byte});
        return;
    }
    it->per_text = std::min(it->per_text, per_text);
    it->per_byte = std::min(it->per_byte, per_byte);
}

constexpr int kReadingTable = 0;
constexpr int kWritingTable = 1;
constexpr int kWorstTable = 2;

// The result is 8192 divided by the mean length. 1000 texts of 10,000 bytes in all give 819 texts
// a chunk; 20 texts of 400,000 bytes give 0, which is raised to 1. The inner maximum avoids a
// division by zero when there are no bytes at all.
std::size_t ChunkFor(const std::vector<std::string> &texts)
{
    std::size_t bytes = 0;
    for (const auto &text : texts)
    {
        bytes += text.size();
    }
    // About 8 KB of text a chunk: many short texts, or one long one.
    return std::max<std::size_t>(1, 8192 * texts.size() / std::max<std::size_t>(bytes, 1));
}

void ReadKind(benchmark::State &state, const TKind *kind)
{
    const std::vector<std::string> &texts = kind->texts;
    // The cap of 500 splits a corpus of 1000 short texts into at least two chunks, so within each
    // iteration both sides get to go first.
    const TSideBySide best =
        Alternate(state, texts.size(), std::min<std::size_t>(ChunkFor(texts), 500),
                  [&texts](bool ours, std::size_t begin, std::size_t end)
                  { return ours ? ReadOurs(texts, begin, end) : ReadGlibc(texts, begin, end); });
    Record(kReadingTable, kind->label, kind->goal, best);
    // Each text counts once although both sides read it, so the library's items per second are for
    // the pair and not for ours alone.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

// Each text on its own: one text a chunk.
void ReadWorstCases(benchmark::State &state, const std::vector<TWorstCase> *cases)
{
    std::vector<std::string> texts;
    for (const auto &c : *cases)
    {
        texts.push_back(c.text);
    }
    std::vector<TSideBySide> best(texts.size());
    bool ours_first = true;
    for (auto _ : state)
    {
        for (std::size_t k = 0; k < texts.size(); ++k)
        {
            // `first` and `second` are in order of time, and the two lines after them sort the
            // times back to their owners. With an odd number of cases, each text also changes its
            // order from one iteration to the next.
            ours_first = !ours_first;
            const double first = ours_first ? ReadOurs(texts, k, k + 1) : ReadGlibc(texts, k, k + 1);
            const double second = ours_first ? ReadGlibc(texts, k, k + 1) : ReadOurs(texts, k, k + 1);
            best[k].ours = std::min(best[k].ours, ours_first ? first : second);
            best[k].glibc = std::min(best[k].glibc, ours_first ? second : first);
        }
    }
    for (std::size_t k = 0; k < texts.size(); ++k)
    {
        Record(kWorstTable, (*cases)[k].label + " (" + std::to_string(texts[k].size()) + " bytes)", 0,
               best[k]);
    }
}

// Rejected texts: ours alone, per byte (the message quotes the whole text).
void ReadRejected(benchmark::State &state)
{
    // Static, so that the repeated calls of this function time the same texts and do not build
    // them again.
    static const std::vector<std::string> texts = Corpus(
        30, 1000,
        [](std::mt19937_64 &random)
        {
            static const std::array<const char *, 6> kBreakers = {"x", "--", " 1", "e5000", ".", "\t"};
            std::string text = random() % 4 == 0 ? RandomText(random, 20, 400, -300, 300) : TypedText(random);
            text.insert(Between(random, std::size_t{0}, text.size()), kBreakers[random() % kBreakers.size()]);
            return text;
        });
    std::size_t bytes = 0;
    for (const auto &text : texts)
    {
        bytes += text.size();
    }
    double best = std::numeric_limits<double>::infinity();
    for (auto _ : state)
    {
        // The whole corpus is timed as one stretch, and that single best time is divided below by
        // the number of texts and by the number of bytes. Both figures are thus means over the
        // corpus.
        best = std::min(best, ReadOurs(texts, 0, texts.size()));
    }
    RecordAlone("rejected texts: typed, or 20 to 400 digits, with a wrong byte",
                best / static_cast<double>(texts.size()), best / static_cast<double>(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// A long text of digits ("0.123456789012...") of state.range(0) bytes, read whole; and the
// same text with one stray byte at its end, rejected with the whole text in the message.
void ReadLongText(benchmark::State &state, bool rejected)
{
    std::string text = "0.";
    while (text.size() < static_cast<std::size_t>(state.range(0)))
    {
        text += "1234567890";
    }
    // The loop adds ten bytes at a time and can overshoot: for 1024 bytes it stops at 1032, and
    // the resize cuts it to the exact size.
    text.resize(static_cast<std::size_t>(state.range(0)));
    if (rejected)
    {
        // Replacing the last byte, and not adding one, keeps the length equal to the accepted
        // text's, so their times per byte compare directly.
        text.back() = 'x';
    }
    const std::vector<std::string> texts{text};
    double best = std::numeric_limits<double>::infinity();
    for (auto _ : state)
    {
        best = std::min(best, ReadOurs(texts, 0, 1));
    }
    RecordAlone(std::string(rejected ? "rejected: " : "accepted: ") + "0.1234567890... of " +
                    std::to_string(text.size() >> 10) + " KB",
                best, best / static_cast<double>(text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Writing: NumberToText against snprintf("%.17Le") of the same value.
void Write(benchmark::State &state, const char *label, const std::vector<calc::TExtended> *values)
{
    // The longest output of "%.17Le" for a finite extended value has 26 characters (sign, digit,
    // point, 17 digits, 'e', sign, four exponent digits), so 64 bytes leave ample room and nothing
    // is truncated.
    std::array<char, 64> buffer{};
    const TSideBySide best =
        Alternate(state, values->size(), 50,
                  [values, &buffer](bool ours, std::size_t begin, std::size_t end)
                  {
                      const auto start = TClock::now();
                      for (std::size_t k = begin; k < end; ++k)
                      {
                          if (ours)
                          {
                              benchmark::DoNotOptimize(numtext::NumberToText((*values)[k], '.'));
                          }
                          else
                          {
                              // DoNotOptimize sees only the returned length. The ClobberMemory
                              // after it makes the compiler treat the characters in the buffer as
                              // used too. The conversion to long double is inside the timed part
                              // and counts for glibc's side.
                              benchmark::DoNotOptimize(std::snprintf(buffer.data(), buffer.size(), "%.17Le",
                                                                     support::ToLongDouble((*values)[k])));
                              benchmark::ClobberMemory();
                          }
                      }
                      return std::chrono::duration<double, std::nano>(TClock::now() - start).count();
                  });
    Record(kWritingTable, label, 1.0, best);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values->size()));
}

// Done before any timing, so that Write measures the conversion to text and not the one from
// double. Each double has an exact extended value.
std::vector<calc::TExtended> Extended(const std::vector<double> &values)
{
    std::vector<calc::TExtended> extended;
    extended.reserve(values.size());
    for (const double value : values)
    {
        extended.push_back(calc::ExtendedFromDouble(value));
    }
    return extended;
}

void PrintTable(const char *title, const char *ours, const char *glibc, int table)
{
    const auto &lines = Lines(table);
    // A filter on the command line can leave a table without lines; its title is then not printed
    // either. It also ensures that `worst` points to a line after the loop.
    if (lines.empty())
    {
        return;
    }
    std::printf("\n%-78s %10s %10s %6s\n", title, ours, glibc, "ratio");
    const TLine *worst = nullptr;
    for (const auto &line : lines)
    {
        const double ratio = line.best.ours / line.best.glibc;
        std::printf("%-78s %10.1f %10.1f %6.2f", line.label.c_str(), line.best.ours, line.best.glibc, ratio);
        if (line.goal > 0)
        {
            std::printf("  (goal %.1f: %s)", line.goal, ratio <= line.goal ? "met" : "MISSED");
        }
        std::printf("\n");
        // The comparison is strict, so the first of several equal ratios stays the worst. The
        // pointer remains good because nothing is added to the table while it is printed.
        if (worst == nullptr || ratio > worst->best.ours / worst->best.glibc)
        {
            worst = &line;
        }
    }
    if (table == kWorstTable)
    {
        std::printf("the worst: %s, %.2f\n", worst->label.c_str(), worst->best.ours / worst->best.glibc);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The benchmarks get pointers into these vectors and use them only when they run, so the
    // vectors are complete before the first registration and static for the rest of the program.
    // All corpora are built even if the filter selects few benchmarks.
    static const std::vector<TKind> kinds = ReadingKinds();
    for (const auto &kind : kinds)
    {
        benchmark::RegisterBenchmark((std::string("Read/") + kind.name).c_str(), ReadKind, &kind);
    }
    benchmark::RegisterBenchmark("Read/rejected", ReadRejected);
    static const std::vector<TWorstCase> worst = WorstCases();
    benchmark::RegisterBenchmark("Read/worst_cases", ReadWorstCases, &worst);
    // The argument arrives as state.range(0), the length in bytes: 1 KB and 1 MB. If reading is
    // linear, the two times per byte are close to each other.
    benchmark::RegisterBenchmark("ReadLong/accepted", ReadLongText, false)->Arg(1 << 10)->Arg(1 << 20);
    benchmark::RegisterBenchmark("ReadLong/rejected", ReadLongText, true)->Arg(1 << 10)->Arg(1 << 20);

    static const std::vector<calc::TExtended> results = Extended(CalculatorResults(40));
    static const std::vector<calc::TExtended> doubles = Extended(AnyDoubles(41));
    static const std::vector<calc::TExtended> extended = ExtendedValues(42);
    benchmark::RegisterBenchmark("Write/results", Write, "results of the four operations on typed numbers",
                                 &results);
    benchmark::RegisterBenchmark("Write/any_double", Write, "doubles of every binade, subnormals among them",
                                 &doubles);
    benchmark::RegisterBenchmark("Write/extended", Write, "extended values that are no double", &extended);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    // Fills the tables through Record and RecordAlone, so the printing has to come after it.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PrintTable("Reading, ns a text: kind of text", "ours", "strtold", kReadingTable);
    PrintTable("Writing, ns a value: NumberToText against snprintf(\"%.17Le\")", "ours", "snprintf",
               kWritingTable);
    PrintTable("Reading, the worst cases, ns a text", "ours", "strtold", kWorstTable);
    if (!Alone().empty())
    {
        std::printf("\n%-78s %10s %10s\n", "Reading, ours alone (no peer)", "ns a text", "ns a byte");
        for (const auto &alone : Alone())
        {
            std::printf("%-78s %10.1f %10.3f\n", alone.label.c_str(), alone.per_text, alone.per_byte);
        }
    }
    // A missed goal shows only as a word in the table; the exit status is still 0.
    return 0;
}
