// Fuzz target: the key procedures on any sequence of texts, keys and separators.
//
// Input: a script, one command a byte (its value modulo 8):
//   0-4  click "+", "-", "*", "/" or "="
//   5    type: the next byte is a length n, the n bytes after it the text; it replaces the
//        display, or is appended to it when the command byte's top bit is set
//   6    the next byte picks a text from a list of awkward ones for the display
//   7    the next byte sets the regional decimal point: "," for "," or an odd byte, "."
//        otherwise
//
// After every key: no floating-point flag is raised (the keys' arithmetic is integer work),
// Operand and Accumulator are finite, PendingOp is one of the five codes, and the key either
// succeeded with the state its rules give, or failed with one of the errors a key can raise,
// the display only normalised ("" and "ERORR!" become "0"), Accumulator and PendingOp
// unchanged, and Operand unchanged unless the reading succeeded.

#include "fuzz/fuzz_target.h"

#include "calc/arithmetic.h"
#include "calc/errors.h"
#include "calculator/calculator.h"
#include "numtext/numtext.h"
#include "support/string_display.h"

#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using fuzz::Require;

constexpr std::array<std::string_view, 28> kAwkwardTexts = {"0",
                                                            "",
                                                            "ERORR!",
                                                            "ERORR! ",
                                                            " ",
                                                            "1e308",
                                                            "10",
                                                            "1e400",
                                                            "0.0",
                                                            "-0",
                                                            ".",
                                                            "8",
                                                            "1,5",
                                                            "1.5",
                                                            "1e-300",
                                                            "1e-320",
                                                            "abc",
                                                            " 12 ",
                                                            "1e4999",
                                                            "1e0500",
                                                            "1.79769313486232E308",
                                                            "-1e308",
                                                            "4.94065645841247E-324",
                                                            "999999999999999",
                                                            "0.1",
                                                            "0,0",
                                                            "1E-5",
                                                            "-."};

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The operand a key reads from the normalised display, or nullopt when the reading fails.
std::optional<double> Reading(const std::string &text, char separator)
{
    try
    {
        return calc::StoreDouble(numtext::TextToNumber(text, separator));
    }
    catch (const calc::Exception &)
    {
        return std::nullopt;
    }
}

enum class TFailure
{
    fNone,
    fConvert,
    fZeroDivide,
    fInvalidOp,
    fOverflow,
};

class TSession
{
public:
    void Key(int key)
    {
        const calculator::TCalculatorState before = calculator_.State();
        std::string normalised = display_.text;
        if (normalised.empty() || normalised == calculator::TCalculator::kErrorMarker)
        {
            normalised = "0";
        }
        const std::optional<double> operand = Reading(normalised, separator_.Value());

        TFailure failure = TFailure::fNone;
        try
        {
            Press(key);
        }
        catch (const calc::EConvertError &)
        {
            failure = TFailure::fConvert;
        }
        catch (const calc::EZeroDivide &)
        {
            failure = TFailure::fZeroDivide;
        }
        catch (const calc::EInvalidOp &)
        {
            failure = TFailure::fInvalidOp;
        }
        catch (const calc::EOverflow &)
        {
            failure = TFailure::fOverflow;
        }
        // Any other exception escapes and ends the run as a finding.
        Require(std::fetestexcept(FE_ALL_EXCEPT) == 0, "a key raises no floating-point flag");

        const calculator::TCalculatorState &after = calculator_.State();
        Require(std::isfinite(after.Operand) && std::isfinite(after.Accumulator),
                "stored numbers are finite");
        Require(after.PendingOp >= calc::opNone && after.PendingOp <= calc::opDivide,
                "PendingOp is one of the five codes");
        if (operand)
        {
            Require(SameBits(after.Operand, *operand), "Operand is the number on the display");
        }
        else
        {
            Require(SameBits(after.Operand, before.Operand), "a failed reading leaves Operand");
        }

        if (failure != TFailure::fNone)
        {
            Require(display_.text == normalised, "a failed key leaves the display normalised");
            Require(SameBits(after.Accumulator, before.Accumulator), "a failed key leaves Accumulator");
            Require(after.PendingOp == before.PendingOp, "a failed key leaves PendingOp");
        }
        switch (failure)
        {
        case TFailure::fConvert:
            Require(!operand, "only an unreadable text fails to convert");
            break;
        case TFailure::fZeroDivide:
        case TFailure::fInvalidOp:
            Require(operand && *operand == 0 && before.PendingOp == calc::opDivide && normalised != "0",
                    "only a zero that passed the division guard divides by zero");
            Require((before.Accumulator == 0) == (failure == TFailure::fInvalidOp),
                    "0/0 is the invalid operation");
            break;
        case TFailure::fOverflow:
        case TFailure::fNone:
            break;
        }
        if (failure == TFailure::fNone)
        {
            Require(operand.has_value(), "a key succeeds only on a readable text");
            const bool guard = before.PendingOp == calc::opDivide && normalised == "0";
            if (key < 4)
            {
                Require(guard ? display_.text == calculator::TCalculator::kErrorMarker &&
                                    after.PendingOp == calc::opNone && after.Accumulator == 0
                              : display_.text.empty() && after.PendingOp == key + 1,
                        "an operator key clears the display and waits, or shows the marker");
            }
            else
            {
                Require(after.Accumulator == 0 && after.PendingOp == calc::opNone,
                        "the equals key starts afresh");
                Require(guard == (display_.text == calculator::TCalculator::kErrorMarker),
                        "the marker only for the guard");
            }
        }
        std::feclearexcept(FE_ALL_EXCEPT);
    }

    void Type(std::string_view text, bool append)
    {
        if (!append)
        {
            display_.text.clear();
        }
        display_.text += text;
    }

    void SetDecimalPoint(const char *point)
    {
        decimal_point_ = point;
        separator_.Read();
    }

private:
    void Press(int key)
    {
        switch (key)
        {
        case 0:
            calculator_.OperatorKey(calc::opAdd);
            break;
        case 1:
            calculator_.OperatorKey(calc::opSubtract);
            break;
        case 2:
            calculator_.OperatorKey(calc::opMultiply);
            break;
        case 3:
            calculator_.OperatorKey(calc::opDivide);
            break;
        default:
            calculator_.EqualsKey();
            break;
        }
    }

    std::string decimal_point_ = ".";
    numtext::TDecimalSeparator separator_ = numtext::TDecimalSeparator([this] { return decimal_point_; });
    support::TStringDisplay display_;
    calculator::TCalculator calculator_{display_, separator_};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    TSession session;
    std::size_t i = 0;
    while (i < size)
    {
        const std::uint8_t command = data[i++];
        switch (command % 8)
        {
        case 5:
        {
            const std::size_t length = i < size ? data[i++] : 0;
            const std::size_t n = length < size - i ? length : size - i;
            session.Type(std::string_view(reinterpret_cast<const char *>(data + i), n),
                         (command & 0x80U) != 0);
            i += n;
            break;
        }
        case 6:
            if (i < size)
            {
                session.Type(kAwkwardTexts[data[i++] % kAwkwardTexts.size()], false);
            }
            break;
        case 7:
            if (i < size)
            {
                const std::uint8_t point = data[i++];
                session.SetDecimalPoint(point == ',' || (point & 1U) != 0 ? "," : ".");
            }
            break;
        default:
            session.Key(command % 8);
            break;
        }
    }
    return 0;
}
