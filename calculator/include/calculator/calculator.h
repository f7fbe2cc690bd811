#pragma once
// The calculator's engine: its state and the key procedures, free of any window.
//
// An immediate-execution calculator: an operator key takes the number on the display as
// the right operand of the operation that was waiting, completes it on the running
// result, records its own operation as the one now waiting and clears the display. The
// equals key completes the waiting operation, shows the result and starts afresh.
// Operations complete strictly in the order of the keys, with no precedence.
//
//   12 + 5 * 2 =   -> "34"            7 =          -> "7"
//   8 / 0 =        -> "ERORR!"        8 / /        -> "ERORR!" (an empty display counts as 0)
//   8 / 0.0 =      -> EZeroDivide     0 / 0.0 =    -> EInvalidOp   (state kept)
//   1 / 3 = * 3 =  -> "0.999999999999999" (a chain goes on from the text shown)
//
// The keys read and write the display through TDisplay, so that the window can be its
// entry field and tests a plain string. They catch nothing: a failure ends the key where
// it arises and leaves the state as described at each step. Their arithmetic is integer
// work (calc/arithmetic.h): no result depends on the processor's floating-point environment,
// and a key leaves it as it finds it.

#include "calc/arithmetic.h"
#include "numtext/numtext.h"

#include <string>
#include <string_view>

namespace calculator
{

// The display text, read and written whole; a read returns what the last write put there.
class TDisplay
{
public:
    TDisplay() = default;
    TDisplay(const TDisplay &) = delete;
    TDisplay &operator=(const TDisplay &) = delete;
    virtual ~TDisplay() = default;

    [[nodiscard]] virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

// The operation that waits for its right operand, PendingOp, is completed as:
//   opNone       Accumulator := Operand   (nothing waits: the operand is copied)
//   opAdd        Accumulator := Operand + Accumulator
//   opSubtract   Accumulator := Accumulator - Operand
//   opMultiply   Accumulator := Operand * Accumulator
//   opDivide     guarded (see the division guard); Accumulator := Accumulator / Operand
struct TCalculatorState
{
    double Operand = 0.0;     // the number the key being processed read from the display
    double Accumulator = 0.0; // the running result: the left operand of the waiting operation
    calc::TOperation PendingOp = calc::opNone;
};

class TCalculator
{
public:
    // The marker that the division guard shows instead of a result.
    static constexpr std::string_view kErrorMarker = "ERORR!";

    TCalculator(TDisplay &display, const numtext::TDecimalSeparator &separator)
        : display_(display), separator_(separator)
    {
    }

    // An operator key, for `operation` one of opAdd to opDivide: completes the waiting
    // operation with the display's number, then clears the display and makes `operation` the
    // waiting one; or, where the division guard trips, shows the marker with nothing waiting.
    void OperatorKey(calc::TOperation operation);
    // The equals key: completes the waiting operation, shows its result (or the marker) and
    // starts afresh.
    void EqualsKey();

    [[nodiscard]] const TCalculatorState &State() const { return state_; }

private:
    // The two steps that open every key: the error marker and the empty display become "0",
    // then the display's text, returned by the first, is read as the operand.
    [[nodiscard]] std::string NormaliseDisplay();
    void ReadOperand(std::string_view text);
    // Whether the waiting operation is a division that the guard stops: its divisor text is
    // exactly "0" (an empty display has been made "0"). Other zeros reach the division.
    [[nodiscard]] bool DivisionGuardTrips(std::string_view text) const;
    // The waiting operation completed on Accumulator and Operand; throws before any change.
    [[nodiscard]] double Completed() const;

    TDisplay &display_;
    const numtext::TDecimalSeparator &separator_;
    TCalculatorState state_;
};

} // namespace calculator
