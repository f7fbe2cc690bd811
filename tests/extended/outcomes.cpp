/*
 * Turns single cases into outcomes to compare or lines of text, by the calculator's code and,
 * where SHISOKU_HAS_X87_ORACLE is defined, by a reference. Both sides share the same quoting and
 * hexadecimal helpers, so their lines differ only where the results do. Failures become class
 * names in the outcome or line, which lets an error be compared like a number.
 */
#include "extended/outcomes.h"

#include "calc/arithmetic.h"
#include "calc/errors.h"
#include "extended/grammar.h"
#include "numtext/numtext.h"
#include "support/error_class.h"
#include "support/extended_text.h"
#include "support/long_double.h"
#include "support/reference_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

namespace cases
{
namespace
{

// The text between quotes, with control characters, quotes, backslashes and bytes beyond
// ASCII as \xNN.
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // Where char is signed, byte 0xe9 would be negative and print as \xffffffe9; the cast
        // gives \xe9 on every architecture.
        const auto byte = static_cast<unsigned char>(c);
        // Escaping line feeds keeps each case on one line, and escaping quotes and backslashes
        // keeps the quoted text unambiguous.
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\')
        {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02x", byte);
            quoted += escape.data();
        }
        else
        {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// An error takes precedence: the number is then ignored, so callers may pass a placeholder zero.
std::string StoredText(std::string_view error, double stored)
{
    return error.empty() ? testing_text::Hex(stored) : std::string(error);
}

} // namespace

TOutcome Calculate(calc::TOperation operation, const TPair &pair)
{
    double result = 0;
    const std::string error = ErrorClass(
        [&]
        {
            switch (operation)
            {
            case calc::opAdd:
                result = calc::Add(pair.a, pair.b);
                break;
            case calc::opSubtract:
                result = calc::Subtract(pair.a, pair.b);
                break;
            case calc::opMultiply:
                result = calc::Multiply(pair.a, pair.b);
                break;
            case calc::opDivide:
                result = calc::Divide(pair.a, pair.b);
                break;
            case calc::opNone:
                break;
            }
        });
    // Bits stay 0 after an error, as in CalculateOnX87, so equality then rests on the class alone.
    // Comparing bits also tells -0 from 0, which == on doubles would not.
    return {error, error.empty() ? std::bit_cast<std::uint64_t>(result) : 0};
}

std::string OperationLine(calc::TOperation operation, const TPair &pair, const TOutcome &outcome)
{
    return testing_text::Hex(pair.a) + " " + Symbol(operation) + " " + testing_text::Hex(pair.b) + " = " +
           StoredText(outcome.error, std::bit_cast<double>(outcome.bits));
}

std::string ReadingLine(std::string_view text)
{
    calc::TExtended value;
    try
    {
        value = numtext::TextToNumber(text, '.');
    }
    catch (const calc::EConvertError &)
    {
        return Quoted(text) + " -> EConvertError";
    }
    // Reading and storing fail separately: 1e400 fits the extended format but not a double, so its
    // line shows the extended value followed by EOverflow.
    double stored = 0;
    const std::string error = ErrorClass([&] { stored = calc::StoreDouble(value); });
    return Quoted(text) + " -> " + testing_text::Hex(value) + " " + StoredText(error, stored);
}

std::string WritingLine(const calc::TExtended &value)
{
    return testing_text::Hex(value) + " -> " + numtext::NumberToText(value, '.');
}

#ifdef SHISOKU_HAS_X87_ORACLE

TOutcome CalculateOnX87(calc::TOperation operation, const TPair &pair)
{
    // volatile: each operation and the store happen as written, on the x87 registers.
    const volatile long double a = pair.a;
    const volatile long double b = pair.b;
    // Zero divisors, -0 included, are settled before dividing. The quotient 8 / 0 would be an
    // infinity and would come out below as EOverflow instead of EZeroDivide.
    if (operation == calc::opDivide && b == 0)
    {
        return {a == 0 ? "EInvalidOp" : "EZeroDivide"};
    }
    volatile long double exact = 0;
    switch (operation)
    {
    case calc::opAdd:
        exact = a + b;
        break;
    case calc::opSubtract:
        exact = a - b;
        break;
    case calc::opMultiply:
        exact = a * b;
        break;
    case calc::opDivide:
        exact = a / b;
        break;
    case calc::opNone:
        break;
    }
    // A NaN must be caught here, since isinf is false for it and its bits would pass as a result.
    if (std::isnan(exact))
    {
        return {"EInvalidOp"};
    }
    // This is the second rounding, from a 64-bit significand to 53 bits. It is also where range is
    // lost: 1e308 * 10 is finite in exact but infinite here.
    const volatile double stored = static_cast<double>(exact);
    if (std::isinf(stored))
    {
        return {"EOverflow"};
    }
    return {{}, std::bit_cast<std::uint64_t>(static_cast<double>(stored))};
}

std::string ReadingLineByStrtold(std::string_view text)
{
    const std::optional<TParts> parts = CheckGrammar(text, '.');
    const calc::TExtended value =
        parts ? testing_text::StrtoldReference(Normalised(*parts)) : calc::TExtended{};
    // A text can pass the grammar and still be refused: 1e4999 is beyond the extended range, so
    // strtold gives an infinity. When parts is empty, the default value above is never looked at.
    if (!parts || !value.IsFinite())
    {
        return Quoted(text) + " -> EConvertError";
    }
    const volatile long double extended = support::ToLongDouble(value);
    const volatile double stored = static_cast<double>(extended);
    return Quoted(text) + " -> " + testing_text::Hex(value) + " " +
           (std::isinf(stored) ? std::string("EOverflow") : testing_text::Hex(static_cast<double>(stored)));
}

std::string WritingLineByPrintf(const calc::TExtended &value)
{
    return testing_text::Hex(value) + " -> " + testing_text::ReferenceText(value, '.');
}

#endif

} // namespace cases
