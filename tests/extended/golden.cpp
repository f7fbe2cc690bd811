// The golden results: the operations, readings and writings of tests/extended/cases.h from
// fixed seeds, as lines of text. The committed file golden.txt was written on amd64 by the
// x87 unit and glibc (--oracle); the calculator's own code must write the same bytes on
// every architecture.
//
//   golden --check golden.txt           compare the calculator's results with the file
//   golden --oracle --check golden.txt  the same for the x87 and glibc (x86 only)
//   golden --oracle --write golden.txt  write the file anew
//
// Each section lists its first cases in full and then a digest (64-bit FNV-1a) of the lines
// of all its cases, so that the file stays small while the digests cover many cases.

#include "extended/cases.h"
#include "extended/outcomes.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace
{

struct TEngine
{
    std::function<cases::TOutcome(calc::TOperation, const cases::TPair &)> calculate;
    std::function<std::string(std::string_view)> read;
    std::function<std::string(const calc::TExtended &)> write;
};

// 64-bit FNV-1a.
class TDigest
{
public:
    void Add(std::string_view line)
    {
        for (const char c : line)
        {
            hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
        }
        hash_ = (hash_ ^ '\n') * 0x100000001b3U;
    }
    [[nodiscard]] std::uint64_t Value() const { return hash_; }
    [[nodiscard]] std::string Text() const
    {
        char buffer[20];
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash_));
        return buffer;
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325U;
};

// A seed from the section's name, so that sections do not share cases.
std::uint64_t Seed(std::string_view name)
{
    TDigest digest;
    digest.Add(name);
    return digest.Value();
}

// One section: its heading, the first `listed` lines, and the digest of all `count`.
void Section(std::string &out, const std::string &heading, int count, int listed,
             const std::function<std::string(std::mt19937_64 &)> &line)
{
    out += "## " + heading + "\n";
    std::mt19937_64 random(Seed(heading));
    TDigest digest;
    for (int n = 0; n < count; ++n)
    {
        const std::string text = line(random);
        digest.Add(text);
        if (n < listed)
        {
            out += text + "\n";
        }
    }
    out += "digest of " + std::to_string(count) + " lines: " + digest.Text() + "\n";
}

std::string Results(const TEngine &engine)
{
    std::string out =
        "# Golden results of shisoku's arithmetic and number text (tests/extended/golden.cpp),\n"
        "# written on amd64 by the x87 unit and glibc; every architecture must match them.\n";
    for (const cases::TPairKind kind : cases::kPairKinds)
    {
        for (const calc::TOperation operation : cases::kOperations)
        {
            Section(out, "operations " + std::string(cases::Name(kind)) + " " + cases::Symbol(operation),
                    20000, 6,
                    [&](std::mt19937_64 &random)
                    {
                        const cases::TPair pair = cases::MakePair(kind, operation, random);
                        return cases::OperationLine(operation, pair, engine.calculate(operation, pair));
                    });
        }
    }
    for (const cases::TTextKind kind : cases::kTextKinds)
    {
        const bool slow = kind == cases::TTextKind::kLong || kind == cases::TTextKind::kMidpoint;
        Section(out, "reading " + std::string(cases::Name(kind)), slow ? 2000 : 10000, 12,
                [&](std::mt19937_64 &random) { return engine.read(cases::MakeText(kind, random)); });
    }
    Section(out, "writing", 20000, 40,
            [&](std::mt19937_64 &random) { return engine.write(cases::MakeWritten(random)); });
    return out;
}

int Usage()
{
    std::fputs("usage: golden [--oracle] (--check FILE | --write FILE)\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    TEngine engine{cases::Calculate, cases::ReadingLine, cases::WritingLine};
    int k = 1;
    if (k < argc && std::string_view(argv[k]) == "--oracle")
    {
#ifdef SHISOKU_HAS_X87_ORACLE
        engine = {cases::CalculateOnX87, cases::ReadingLineByStrtold, cases::WritingLineByPrintf};
        ++k;
#else
        std::fputs("golden: the oracle is the x87 unit, which this machine does not have\n", stderr);
        return 2;
#endif
    }
    if (argc != k + 2)
    {
        return Usage();
    }
    const std::string_view mode = argv[k];
    const char *const file = argv[k + 1];
    const std::string results = Results(engine);
    if (mode == "--write")
    {
        std::ofstream(file, std::ios::binary) << results;
        return 0;
    }
    if (mode != "--check")
    {
        return Usage();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (results == expected)
    {
        std::printf("golden: %zu bytes of results as in %s\n", results.size(), file);
        return 0;
    }
    // The first line that differs, with its section.
    std::istringstream got_lines(results);
    std::istringstream expected_lines(expected);
    std::string got;
    std::string want;
    std::string section;
    for (int line = 1;; ++line)
    {
        const bool more_got = static_cast<bool>(std::getline(got_lines, got));
        const bool more_want = static_cast<bool>(std::getline(expected_lines, want));
        if (got.rfind("## ", 0) == 0)
        {
            section = got;
        }
        if (!more_got && !more_want)
        {
            std::fputs("golden: the results differ from the file only in their line ends\n", stderr);
            return 1;
        }
        if (got != want || more_got != more_want)
        {
            std::fprintf(stderr, "golden: line %d differs (in %s):\n  expected: %s\n  got:      %s\n", line,
                         section.c_str(), want.c_str(), got.c_str());
            return 1;
        }
    }
}
