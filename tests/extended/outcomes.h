#pragma once
// What an operation, a reading and a writing give, as values to compare and as lines of
// text for the golden results. Each comes twice: from the calculator's own code, and, where
// the machine has one, from an independent reference: the x87 unit for the operations,
// glibc's strtold for reading (tests/support/strtold_reference.h), glibc's printf digits for
// writing (tests/support/reference_text.h).
//
//   OperationLine  "0x1.999999999999ap-4 + 0x1.999999999999ap-3 = 0x1.3333333333334p-2"
//                  "0x1p+3 / 0x0p+0 = EZeroDivide"
//   ReadingLine    "\"535.707976372009\" -> 0x8.5ed4f7c2107a4p+6 0x1.0bda9ef8420f4p+9"
//                  "\"1e400\" -> 0xd.a763fc8cb9ff9e6p+1325 EOverflow"   "\"abc\" -> EConvertError"
//   WritingLine    "0xa.aaaaaaaaaaaaaabp-5 -> 0.333333333333333"

#include "calc/extended.h"
#include "extended/cases.h"
#include "support/long_double.h"
#include "support/strtold_reference.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cases
{

// The stored double's bits, or the class of the error.
struct TOutcome
{
    std::string error; // empty when a double was stored
    std::uint64_t bits = 0;

    friend bool operator==(const TOutcome &, const TOutcome &) = default;
};

TOutcome Calculate(calc::TOperation operation, const TPair &pair);
std::string OperationLine(calc::TOperation operation, const TPair &pair, const TOutcome &outcome);

std::string ReadingLine(std::string_view text);
std::string WritingLine(const calc::TExtended &value);

// The x87 unit with glibc's strtold and printf (not mingw-w64's: tests/support/strtold_reference.h).
#if defined(SHISOKU_LONG_DOUBLE_IS_EXTENDED) && defined(SHISOKU_HAS_STRTOLD_REFERENCE)
#define SHISOKU_HAS_X87_ORACLE 1
// The operation on the x87 unit itself: long double operands, the store to double.
TOutcome CalculateOnX87(calc::TOperation operation, const TPair &pair);
// The grammar of tests/extended/grammar.h, strtold's value, the x87's store to double.
std::string ReadingLineByStrtold(std::string_view text);
// The text from printf's "%.17Le" digits.
std::string WritingLineByPrintf(const calc::TExtended &value);
#endif

} // namespace cases
