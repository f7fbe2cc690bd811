// The key procedures, replayed on a plain string as the display: the display text, the
// calculator state and the errors that each sequence of typed texts and keys leaves.

#include "calculator/calculator.h"

#include "core/fpenv_fixture.h"
#include "support/error_class.h"
#include "support/string_display.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using enum calc::TOperation;

// The calculator on a string display, with the separator from a regional setting that the
// test can change.
struct TBench
{
    explicit TBench(std::string regional_point = ".") : regional(std::move(regional_point)) {}

    // Replays the steps: "+", "-", "*", "/" and "=" click their keys, any other step is a
    // text typed over the whole display. A key that fails is reported and the replay goes
    // on, as the window does; returns the classes of the errors, blank-separated.
    std::string Replay(const std::vector<std::string> &steps)
    {
        std::string errors;
        for (const auto &step : steps)
        {
            std::string error;
            if (step == "+")
            {
                error = ErrorClass([this] { calculator.OperatorKey(opAdd); });
            }
            else if (step == "-")
            {
                error = ErrorClass([this] { calculator.OperatorKey(opSubtract); });
            }
            else if (step == "*")
            {
                error = ErrorClass([this] { calculator.OperatorKey(opMultiply); });
            }
            else if (step == "/")
            {
                error = ErrorClass([this] { calculator.OperatorKey(opDivide); });
            }
            else if (step == "=")
            {
                error = ErrorClass([this] { calculator.EqualsKey(); });
            }
            else
            {
                display.text = step;
            }
            if (!error.empty())
            {
                errors += errors.empty() ? error : " " + error;
            }
        }
        return errors;
    }

    std::string regional;
    numtext::TDecimalSeparator separator = numtext::TDecimalSeparator([this] { return regional; });
    support::TStringDisplay display;
    calculator::TCalculator calculator{display, separator};
};

struct TSequence
{
    const char *name;
    std::vector<std::string> steps;
    std::string display;
    double operand;
    double accumulator;
    calc::TOperation pending;
    std::string errors = ""; // the failed keys' error classes, in order
    const char *regional_point = ".";
};

void PrintTo(const TSequence &sequence, std::ostream *os)
{
    *os << sequence.name;
}

class KeySequence : public testing::TestWithParam<TSequence>
{
};

// Replays the sequence on a fresh calculator: the display, the state and the errors it leaves.
void ExpectItLeaves(const TSequence &c)
{
    TBench bench(c.regional_point);
    EXPECT_EQ(bench.Replay(c.steps), c.errors);
    EXPECT_EQ(bench.display.text, c.display);
    EXPECT_EQ(bench.calculator.State().Operand, c.operand);
    EXPECT_EQ(bench.calculator.State().Accumulator, c.accumulator);
    EXPECT_EQ(bench.calculator.State().PendingOp, c.pending);
}

TEST_P(KeySequence, LeavesDisplayStateAndErrors)
{
    ExpectItLeaves(GetParam());
}

const TSequence kSequences[] = {
    // Completing, showing and starting afresh.
    {"LeftToRight", {"12", "+", "5", "*", "2", "="}, "34", 2, 0, opNone},
    {"GoesOnFromTheResult", {"12", "+", "5", "=", "*", "2", "="}, "34", 2, 0, opNone},
    {"SubtractsTheOperand", {"5", "-", "8", "="}, "-3", 8, 0, opNone},
    {"DividesByTheOperand", {"8", "/", "2", "="}, "4", 2, 0, opNone},
    {"EqualsShowsTheOperand", {"7", "="}, "7", 7, 0, opNone},
    {"EqualsReformats", {"1.50", "="}, "1.5", 1.5, 0, opNone},
    {"EqualsOnEmptyShowsZero", {"="}, "0", 0, 0, opNone},
    {"EqualsOnTheMarkerShowsZero", {"8", "/", "0", "=", "="}, "0", 0, 0, opNone},
    {"OperatorKeyClearsAndWaits", {"12", "+"}, "", 12, 12, opAdd},
    {"SecondOperatorKeyReadsZero", {"5", "*", "+"}, "", 0, 0, opAdd},
    {"PlusThenMinusAddsZero", {"5", "+", "-"}, "", 0, 5, opSubtract},
    // A chain goes on from the text shown, rounded to 15 digits.
    {"OneThird", {"1", "/", "3", "="}, "0.333333333333333", 3, 0, opNone},
    {"ChainFromTheShownThird", {"1", "/", "3", "=", "*", "3", "="}, "0.999999999999999", 3, 0, opNone},
    {"ChainFromTheShownTwoThirds", {"2", "/", "3", "=", "*", "3", "="}, "2", 3, 0, opNone},
    // The division guard: only the text "0", or an empty display, trips it.
    {"GuardOnEquals", {"8", "/", "0", "="}, "ERORR!", 0, 0, opNone},
    {"GuardOnEmptyDisplay", {"8", "/", "/"}, "ERORR!", 0, 0, opNone},
    {"GuardOnOperatorKey", {"8", "/", "0", "*"}, "ERORR!", 0, 0, opNone},
    {"MarkerReadsAsZero", {"8", "/", "/", "+"}, "", 0, 0, opAdd},
    {"TypedMarkerReadsAsZero", {"ERORR!", "+"}, "", 0, 0, opAdd},
    {"OtherZerosPassTheGuard",
     {"8", "/", "00", "=", "-0", "=", ".", "=", "0e5", "=", " 0", "="},
     " 0",
     0,
     8,
     opDivide,
     "EZeroDivide EZeroDivide EZeroDivide EZeroDivide EZeroDivide"},
    // Division by a zero that passed the guard: nothing changes, the text can be corrected.
    {"ZeroDivideKeepsState", {"8", "/", "0.0", "="}, "0.0", 0, 8, opDivide, "EZeroDivide"},
    {"ZeroDivideOnOperatorKey", {"8", "/", "0.0", "+"}, "0.0", 0, 8, opDivide, "EZeroDivide"},
    {"ZeroDivideCorrected", {"8", "/", "0.0", "=", "2", "="}, "4", 2, 0, opNone, "EZeroDivide"},
    {"InvalidOpKeepsState", {"0", "/", "0.0", "="}, "0.0", 0, 0, opDivide, "EInvalidOp"},
    // Texts that are no number: nothing changes.
    {"MarkerWithABlankIsNoNumber", {"ERORR! ", "="}, "ERORR! ", 0, 0, opNone, "EConvertError"},
    {"BlankIsNotEmpty", {" ", "+"}, " ", 0, 0, opNone, "EConvertError"},
    {"LettersKeepState", {"5", "+", "abc", "="}, "abc", 5, 5, opAdd, "EConvertError"},
    // Overflow of a result and of an operand: the receiving double keeps its value.
    {"ResultOverflowOnEquals", {"1e308", "*", "10", "="}, "10", 10, 1e308, opMultiply, "EOverflow"},
    {"ResultOverflowOnOperatorKey", {"1e308", "*", "10", "+"}, "10", 10, 1e308, opMultiply, "EOverflow"},
    {"OperandOverflow", {"1e400", "="}, "1e400", 0, 0, opNone, "EOverflow"},
    {"OperandOverflowKeepsOperand", {"5", "+", "1e400", "+"}, "1e400", 5, 5, opAdd, "EOverflow"},
    // Underflow is no error.
    {"SubnormalResultShown", {"1e-300", "*", "1e-10", "="}, "9.99999999999997E-311", 1e-10, 0, opNone},
    {"SubnormalResultStored", {"1e-300", "*", "1e-10", "+"}, "", 1e-10, 0x1.2688b70e62bp-1030, opAdd},
    {"UnderflowToZero", {"1e-300", "*", "1e-300", "="}, "0", 1e-300, 0, opNone},
    // After an error the same fault is an error again.
    {"ZeroDivideAgain", {"8", "/", "0.0", "=", "="}, "0.0", 0, 8, opDivide, "EZeroDivide EZeroDivide"},
    {"OverflowAgain", {"1e308", "*", "10", "=", "+"}, "10", 10, 1e308, opMultiply, "EOverflow EOverflow"},
    {"ConvertErrorAgain", {"abc", "=", "="}, "abc", 0, 0, opNone, "EConvertError EConvertError"},
    // The separator ",", read and written.
    {"CommaEndToEnd", {"1,5", "+", "2,25", "="}, "3,75", 2.25, 0, opNone, "", ","},
    {"CommaChain", {"1", "/", "4", "=", "*", "4", "="}, "1", 4, 0, opNone, "", ","},
    {"PointIsNoNumberWithComma", {"1.5", "+"}, "1.5", 0, 0, opNone, "EConvertError", ","},
};

INSTANTIATE_TEST_SUITE_P(Calculator, KeySequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<TSequence> &info) { return info.param.name; });

TEST(Calculator, TakesANewSeparatorFromTheNextKeyOn)
{
    TBench bench(".");
    EXPECT_EQ(bench.Replay({"1.5", "+"}), "");
    bench.regional = ",";
    bench.separator.Read();
    EXPECT_EQ(bench.Replay({"2,25", "="}), "");
    EXPECT_EQ(bench.display.text, "3,75");
}

// Every sequence leaves the same in any floating-point environment, and the environment as it
// was: the keys neither depend on it nor reset it.
using KeyEnvironment = FloatingPointEnvironment;

TEST_F(KeyEnvironment, SequencesLeaveTheSameAndTheEnvironmentAsItWas)
{
    for (const TDisturbance &disturbance : kDisturbances)
    {
        SCOPED_TRACE(disturbance.name);
        Disturb(disturbance);
        for (const TSequence &c : kSequences)
        {
            SCOPED_TRACE(c.name);
            ExpectItLeaves(c);
        }
        EXPECT_EQ(std::fegetround(), disturbance.rounding);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_ALL_EXCEPT);
    }
}

} // namespace
