// The number text against glibc, side by side in one run: the calculator's reading
// (TextToExtended) against strtold and its writing (NumberToText of a double's extended
// value) against snprintf("%.17Le"), on fixed corpora, then the ratios.
//
//   build/bin/numtext_bench                     all benchmarks, then the ratio lines
//   build/bin/numtext_bench --benchmark_repetitions=5
//
// Each iteration converts a whole corpus; the ratios take the median of the repetitions
// (or the one run of each benchmark without repetitions).

#include "numtext/numtext.h"

#include "calc/errors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

constexpr std::size_t kCorpusSize = 1000;

std::string Digits(std::mt19937_64 &random, int count)
{
    std::uniform_int_distribution<int> digit('0', '9');
    std::string text(1, static_cast<char>('1' + random() % 9));
    for (int k = 1; k < count; ++k)
    {
        text += static_cast<char>(digit(random));
    }
    return text;
}

// What a user types and what the display shows: short integers, decimals, and results as
// NumberToText writes them (up to 15 digits, fixed point or scientific); all of up to 19
// significant digits.
std::vector<std::string> CalculatorTexts()
{
    std::mt19937_64 random(1);
    std::vector<std::string> texts;
    while (texts.size() < kCorpusSize)
    {
        switch (texts.size() % 4)
        {
        case 0: // a typed integer: "12", "-345"
            texts.push_back((random() % 4 == 0 ? "-" : "") +
                            Digits(random, 1 + static_cast<int>(random() % 6)));
            break;
        case 1: // a typed decimal: "3.14", "0.05"
        {
            std::string text = Digits(random, 1 + static_cast<int>(random() % 8));
            text.insert(random() % text.size(), random() % 2 == 0 ? "." : "0.");
            texts.push_back(text);
            break;
        }
        case 2: // a shown quotient: "0.333333333333333", "1.23456789012346E15"
        {
            const double quotient = static_cast<double>(1 + random() % 100000) /
                                    static_cast<double>(1 + random() % 997) *
                                    std::pow(10.0, static_cast<double>(static_cast<int>(random() % 31) - 15));
            texts.push_back(numtext::NumberToText(calc::ExtendedFromDouble(quotient), '.'));
            break;
        }
        default: // 19 digits with an exponent: "1234567890123456789e-20"
            texts.push_back(Digits(random, 19) + "e" + std::to_string(static_cast<int>(random() % 41) - 35));
            break;
        }
    }
    return texts;
}

// Up to 19 significant digits with any exponent of a double: "4.9406564584124654E-324".
std::vector<std::string> WideTexts()
{
    std::mt19937_64 random(2);
    std::vector<std::string> texts;
    while (texts.size() < kCorpusSize)
    {
        std::string text = Digits(random, 1 + static_cast<int>(random() % 19));
        text.insert(1, ".");
        texts.push_back(text + "E" + std::to_string(static_cast<int>(random() % 617) - 308));
    }
    return texts;
}

// What the equals key shows: results of the four operations on short typed numbers.
std::vector<double> CalculatorResults()
{
    std::mt19937_64 random(3);
    std::vector<double> values;
    while (values.size() < kCorpusSize)
    {
        const auto a = static_cast<double>(random() % 100000) / static_cast<double>(1 + random() % 1000);
        const auto b = static_cast<double>(1 + random() % 1000);
        const std::array results{a + b, a - b, a * b, a / b};
        values.push_back(results[values.size() % 4]);
    }
    return values;
}

// Any finite double, every binade equally likely, subnormals among them.
std::vector<double> AnyDoubles()
{
    std::mt19937_64 random(4);
    std::vector<double> values;
    while (values.size() < kCorpusSize)
    {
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

const std::vector<std::string> kCalculatorTexts = CalculatorTexts();
const std::vector<std::string> kWideTexts = WideTexts();
const std::vector<double> kCalculatorResults = CalculatorResults();
const std::vector<double> kAnyDoubles = AnyDoubles();

void ReadWithTextToNumber(benchmark::State &state, const std::vector<std::string> &texts)
{
    for (auto _ : state)
    {
        for (const auto &text : texts)
        {
            benchmark::DoNotOptimize(numtext::TextToExtended(text, '.'));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

void ReadWithStrtold(benchmark::State &state, const std::vector<std::string> &texts)
{
    for (auto _ : state)
    {
        for (const auto &text : texts)
        {
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

void WriteWithNumberToText(benchmark::State &state, const std::vector<double> &values)
{
    for (auto _ : state)
    {
        for (const double value : values)
        {
            benchmark::DoNotOptimize(numtext::NumberToText(calc::ExtendedFromDouble(value), '.'));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

void WriteWithSnprintf(benchmark::State &state, const std::vector<double> &values)
{
    std::array<char, 64> buffer{};
    for (auto _ : state)
    {
        for (const double value : values)
        {
            benchmark::DoNotOptimize(
                std::snprintf(buffer.data(), buffer.size(), "%.17Le", static_cast<long double>(value)));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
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
    text.resize(static_cast<std::size_t>(state.range(0)));
    if (rejected)
    {
        text.back() = 'x';
    }
    for (auto _ : state)
    {
        try
        {
            benchmark::DoNotOptimize(numtext::TextToExtended(text, '.'));
        }
        catch (const calc::EConvertError &error)
        {
            benchmark::DoNotOptimize(error.Message().size());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(ReadWithTextToNumber, calculator_texts, kCalculatorTexts);
BENCHMARK_CAPTURE(ReadWithStrtold, calculator_texts, kCalculatorTexts);
BENCHMARK_CAPTURE(ReadWithTextToNumber, wide_texts, kWideTexts);
BENCHMARK_CAPTURE(ReadWithStrtold, wide_texts, kWideTexts);
BENCHMARK_CAPTURE(WriteWithNumberToText, calculator_results, kCalculatorResults);
BENCHMARK_CAPTURE(WriteWithSnprintf, calculator_results, kCalculatorResults);
BENCHMARK_CAPTURE(WriteWithNumberToText, any_doubles, kAnyDoubles);
BENCHMARK_CAPTURE(WriteWithSnprintf, any_doubles, kAnyDoubles);
BENCHMARK_CAPTURE(ReadLongText, accepted, false)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK_CAPTURE(ReadLongText, rejected, true)->Arg(1 << 10)->Arg(1 << 20);

// Whether a run stopped without figures: Google Benchmark 1.8 turned Run::error_occurred into
// Run::skipped.
bool Skipped(const auto &run)
{
    if constexpr (requires { run.error_occurred; })
    {
        return run.error_occurred;
    }
    else
    {
        return run.skipped != decltype(run.skipped){};
    }
}

// Passes every run on to the console and keeps, for each benchmark, the median of its
// repetitions when there are several, or else its fastest run.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal.
    TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const auto &run : runs)
        {
            if (Skipped(run))
            {
                continue;
            }
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                medians_[name] = run.GetAdjustedRealTime() / 1e9; // nanoseconds, the default unit
            }
            else if (run.run_type == Run::RT_Iteration)
            {
                auto [it, fresh] = fastest_.try_emplace(name, seconds);
                if (!fresh)
                {
                    it->second = std::min(it->second, seconds);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration of a benchmark, NaN when it did not run.
    [[nodiscard]] double Seconds(const std::string &name) const
    {
        if (const auto it = medians_.find(name); it != medians_.end())
        {
            return it->second;
        }
        const auto it = fastest_.find(name);
        return it == fastest_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> fastest_;
};

// How much faster ours is than glibc's (reading), or how much of glibc's time it takes
// (writing), against the goal.
void PrintRatio(const TRatioReporter &reporter, const char *what, const std::string &ours,
                const std::string &glibc, std::size_t items, bool as_speedup, double goal)
{
    const double ours_ns = reporter.Seconds(ours) * 1e9 / static_cast<double>(items);
    const double glibc_ns = reporter.Seconds(glibc) * 1e9 / static_cast<double>(items);
    if (std::isnan(ours_ns) || std::isnan(glibc_ns))
    {
        return;
    }
    if (as_speedup)
    {
        const double ratio = glibc_ns / ours_ns;
        std::printf("%-42s %7.1f ns vs %7.1f ns: %5.2fx faster     (goal: at least %.1fx faster: %s)\n", what,
                    ours_ns, glibc_ns, ratio, goal, ratio >= goal ? "met" : "MISSED");
    }
    else
    {
        const double ratio = ours_ns / glibc_ns;
        std::printf("%-42s %7.1f ns vs %7.1f ns: %5.2fx the time  (goal: at most %.1fx the time: %s)\n", what,
                    ours_ns, glibc_ns, ratio, goal, ratio <= goal ? "met" : "MISSED");
    }
}

void PrintLinearity(const TRatioReporter &reporter, const char *what, const std::string &name)
{
    const double small = reporter.Seconds(name + "/1024") * 1e9 / 1024;
    const double large = reporter.Seconds(name + "/1048576") * 1e9 / 1048576;
    if (std::isnan(small) || std::isnan(large))
    {
        return;
    }
    std::printf("%-42s %7.3f ns/byte at 1 KB, %7.3f ns/byte at 1 MB\n", what, small, large);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    PrintRatio(reporter, "TextToNumber vs strtold, calculator texts", "ReadWithTextToNumber/calculator_texts",
               "ReadWithStrtold/calculator_texts", kCalculatorTexts.size(), true, 2.0);
    PrintRatio(reporter, "TextToNumber vs strtold, any exponent", "ReadWithTextToNumber/wide_texts",
               "ReadWithStrtold/wide_texts", kWideTexts.size(), true, 2.0);
    PrintRatio(reporter, "NumberToText vs snprintf, results", "WriteWithNumberToText/calculator_results",
               "WriteWithSnprintf/calculator_results", kCalculatorResults.size(), false, 1.0);
    PrintRatio(reporter, "NumberToText vs snprintf, any double", "WriteWithNumberToText/any_doubles",
               "WriteWithSnprintf/any_doubles", kAnyDoubles.size(), false, 1.0);
    PrintLinearity(reporter, "TextToNumber, long accepted text", "ReadLongText/accepted");
    PrintLinearity(reporter, "TextToNumber, long rejected text", "ReadLongText/rejected");
    return 0;
}
