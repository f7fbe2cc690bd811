// The calculator's integer arithmetic against the x87 unit, and its reading against glibc's
// strtold, on the cases of tests/extended/cases.h: not one difference is allowed. About a
// million pairs here; tools/reliability runs a thousand times as many (extended_oracle).

#include "extended/cases.h"
#include "extended/outcomes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// 36000 * 7 * 4 makes 1,008,000 pairs.
constexpr int kPairsPerKindAndOperation = 36000; // 7 kinds, 4 operations: about 10^6
constexpr int kTextsPerKind = 3000;

// Both sides get the same pair, and their outcomes are compared as error class and bits, so a
// last-place bit, the sign of a zero or a different error each count as a difference.
TEST(X87Oracle, AgreesOnEveryPair)
{
    for (const cases::TPairKind kind : cases::kPairKinds)
    {
        for (const calc::TOperation operation : cases::kOperations)
        {
            SCOPED_TRACE(std::string(cases::Name(kind)) + " " + cases::Symbol(operation));
            // The operation adds 0 to 3 to four times the kind, so no two combinations share a
            // seed: kind 2 with opMultiply gets 2 * 4 + 2 = 10.
            std::mt19937_64 random(static_cast<std::uint64_t>(kind) * 4 +
                                   static_cast<std::uint64_t>(operation - calc::opAdd));
            int differences = 0;
            for (int n = 0; n < kPairsPerKindAndOperation; ++n)
            {
                const cases::TPair pair = cases::MakePair(kind, operation, random);
                const cases::TOutcome calculated = cases::Calculate(operation, pair);
                const cases::TOutcome x87 = cases::CalculateOnX87(operation, pair);
                // The count rises only on a difference, and goes on after the fifth although
                // printing stops. With 8 differences, five are shown and the check below reports
                // 8.
                if (calculated != x87 && ++differences <= 5)
                {
                    ADD_FAILURE() << "calculated " << cases::OperationLine(operation, pair, calculated)
                                  << "\n"
                                  << "x87        " << cases::OperationLine(operation, pair, x87);
                }
            }
            EXPECT_EQ(differences, 0);
        }
    }
}

// Whole lines are compared, so the extended value, the double stored from it and the error class
// must all agree, and a text refused by one side must be refused by the other.
TEST(X87Oracle, ReadsEveryTextAsStrtold)
{
    for (const cases::TTextKind kind : cases::kTextKinds)
    {
        SCOPED_TRACE(std::string(cases::Name(kind)));
        // The seed is fixed for each kind, 103 for kind 3, so a difference can be met again.
        std::mt19937_64 random(100 + static_cast<std::uint64_t>(kind));
        int differences = 0;
        for (int n = 0; n < kTextsPerKind; ++n)
        {
            const std::string text = cases::MakeText(kind, random);
            const std::string read = cases::ReadingLine(text);
            const std::string reference = cases::ReadingLineByStrtold(text);
            if (read != reference && ++differences <= 5)
            {
                ADD_FAILURE() << "read    " << read << "\nstrtold " << reference;
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

} // namespace
