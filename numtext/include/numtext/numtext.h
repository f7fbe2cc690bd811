#pragma once
// Number text: reading the display's text as a number and writing a number as display text.
//
// Texts are UTF-8 byte strings; values are extended values (calc::TExtended: the 80-bit
// extended format, 64-bit significand), converted in integer arithmetic, so that every
// architecture reads and writes the same bits. The decimal separator is one ASCII
// character, passed in at every call; no other regional setting takes part: the digits are
// "0" to "9", the minus sign is "-", the exponent letter "E" (read as "E" or "e"), and
// there are no thousands separators.
//
// Reading, TextToNumber. The text is read from the left, byte by byte:
//
//   state       accepts                              then
//   ---------   ----------------------------------   ------------------------------------
//   lead        blanks (0x20 only; no tab)            sign
//   sign        at most one "+" or "-"                integer
//   integer     any number of digits, maybe none      fraction, on the separator; else check
//   fraction    any number of digits, maybe none      check
//   check       -- reject when integer and fraction consumed nothing (no digit, no separator)
//   exponent    "E" or "e", then at most one sign,    trail
//               then digits while the exponent so
//               far is below kExponentCap, 500 (the
//               digit that reaches it is the last)
//   trail       blanks (0x20 only)                    end: reject when any byte is left
//
//   " 12 " -> 12       "+5" -> 5          "5." -> 5            ".5" -> 0.5
//   "1.e3" -> 1000     "1e+05" -> 1e5     "1e0000000000000000005" -> 1e5
//   "." -> 0           "-." -> -0         ".e1" -> 0           "1e", "1e+", "1E-" -> 1
//   "1e0500" -> 1e500 (the caller's rounding to double overflows)
//   "1e5000" -> rejected (its last "0" is left over)      "1e4999" -> rejected (too large)
//   "", " ", "+", "e5", "--5", "- 5", "5-", "1,5" (separator "."), "0x10", "1.2.3",
//   "1e2e3", "1e+-5", "\t1" -> rejected
//
// The value is the decimal number that the digits, the separator and the exponent spell,
// negated for "-" (so "-0" is a negative zero), rounded once to the nearest extended value
// (ties to even). A value beyond the extended range (about 1.19e4932) rejects the text; a
// value below it reads as a subnormal or zero. Rounding on to double is the caller's
// second rounding, so a double read through here can differ in its last bit from the
// double nearest to the decimal: "535.707976372009" reads one bit low.
//
// Writing, NumberToText: the general format with 15 significant digits.
//   1. Either zero gives "0"; infinities give "INF" and "-INF", a NaN "NAN".
//   2. |v| is rounded to 18 significant digits (nearest, ties to even): the 18-digit figure.
//   3. The figure is cut to 15 digits, rounding half away from zero on its 16th digit
//      (not on the exact value), and trailing zeros are dropped: d1 ... dk, 1 <= k <= 15.
//   4. With X the decimal exponent after the cut (10^(X-1) <= |v| < 10^X):
//        X from -3 to 0:   "0", separator, -X zeros, d1...dk      0.05 -> "0.05"
//        X from 1 to 15:   fixed point                            12345.678 -> "12345.678"
//        otherwise:        d1[.d2...dk]E[-]|X-1|                  0.00001 -> "1E-5"
//   1/3 -> "0.333333333333333"   2/3 -> "0.666666666666667"   -2.5 -> "-2.5"
//   999999999999999.5 -> "1E15"  100000000000000.5 -> "100000000000001"
//   -992189.7628762885 (figure 992189762876288500) -> "-992189.762876289"
//   DBL_MAX -> "1.79769313486232E308"   the least subnormal -> "4.94065645841247E-324"

#include "calc/extended.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace numtext
{

// The grammar's bound on the exponent: its digits are read while the exponent so far is
// below it, so the digit that reaches it is the last one read, and any digit after it is a
// byte left over ("1e5000" is rejected, "1e0500" reads 1e500, "1e4999" is too large). So an
// exponent never exceeds 4999, nor a power of ten of a text its length and that much.
inline constexpr int kExponentCap = 500;

// Reads text as a number (see the table above). Throws calc::EConvertError::NotANumber(text)
// when the text is not a number or its value lies beyond the extended range. Runs in
// time linear in the text's length; uses no floating-point arithmetic at all.
calc::TExtended TextToNumber(std::string_view text, char separator);

// Writes a value in the general format with 15 significant digits (see above). Never
// fails; exact for every finite value.
std::string NumberToText(calc::TExtended value, char separator);

// The separator for a regional decimal point (UTF-8): that character when it is a single
// printable ASCII character that keeps the reading unambiguous, "." otherwise: for an empty
// setting, a non-ASCII character, a digit, "+", "-", "E", "e" or a blank.
//   "," -> ','   "." -> '.'   "" -> '.'   "0" -> '.'   "٫" (U+066B) -> '.'
char SeparatorFor(std::string_view regional_decimal_point);

// The process's current decimal separator. Whoever knows the user's regional settings
// supplies them as a source of the regional decimal point; Read() asks it again, for the
// start and for every announced change of the settings. Conversions take Value() at
// every call; text already on display keeps the separator it was written with.
class TDecimalSeparator
{
public:
    using TSource = std::function<std::string()>;

    explicit TDecimalSeparator(TSource source) : source_(std::move(source)) { Read(); }

    void Read() { value_ = SeparatorFor(source_ ? source_() : std::string()); }
    [[nodiscard]] char Value() const { return value_; }

private:
    TSource source_;
    char value_ = '.';
};

} // namespace numtext
