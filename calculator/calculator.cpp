#include "calculator/calculator.h"

#include "calc/arithmetic.h"

namespace calculator
{

std::string TCalculator::NormaliseDisplay()
{
    // Exact, whole-text comparisons: nothing is trimmed, so "ERORR! " and " " stay as they are.
    std::string text = display_.Text();
    if (text == kErrorMarker || text.empty())
    {
        text = "0";
        display_.SetText(text);
    }
    return text;
}

void TCalculator::ReadOperand(std::string_view text)
{
    // Rounded to double at once; a value beyond a double's range overflows here and
    // Operand keeps its value.
    state_.Operand = calc::StoreDouble(numtext::TextToNumber(text, separator_.Value()));
}

bool TCalculator::DivisionGuardTrips(std::string_view text) const
{
    return state_.PendingOp == calc::opDivide && text == "0";
}

double TCalculator::Completed() const
{
    const TCalculatorState &s = state_;
    switch (s.PendingOp)
    {
    case calc::opAdd:
        return calc::Add(s.Operand, s.Accumulator);
    case calc::opSubtract:
        return calc::Subtract(s.Accumulator, s.Operand);
    case calc::opMultiply:
        return calc::Multiply(s.Operand, s.Accumulator);
    case calc::opDivide:
        return calc::Divide(s.Accumulator, s.Operand);
    case calc::opNone:
        break;
    }
    return s.Operand;
}

void TCalculator::OperatorKey(calc::TOperation operation)
{
    const std::string text = NormaliseDisplay();
    ReadOperand(text);
    if (DivisionGuardTrips(text))
    {
        display_.SetText(kErrorMarker);
        state_.Accumulator = 0.0;
        state_.PendingOp = calc::opNone;
        return; // the marker stays on display and nothing waits
    }
    // A result beyond a double's range is reported here, within this key, with the display
    // and the waiting operation as they were.
    state_.Accumulator = Completed();
    display_.SetText("");
    state_.PendingOp = operation;
}

void TCalculator::EqualsKey()
{
    const std::string text = NormaliseDisplay();
    ReadOperand(text);
    if (DivisionGuardTrips(text))
    {
        display_.SetText(kErrorMarker);
    }
    else
    {
        state_.Accumulator = Completed();
        display_.SetText(
            numtext::NumberToText(calc::ExtendedFromDouble(state_.Accumulator), separator_.Value()));
    }
    // Start afresh: the result lives on only as the text shown.
    state_.Accumulator = 0.0;
    state_.PendingOp = calc::opNone;
}

} // namespace calculator
