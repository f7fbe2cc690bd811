#pragma once
// What the error report shows for a failure, free of any window.

#include <exception>
#include <optional>
#include <string>

// The message of a failure as the report shows it, or nothing for a failure that is dropped
// without a box (calc::EAbort). std::bad_alloc is reported as calc::EOutOfMemory.
//   EZeroDivide          -> "0 による浮動小数点数除算."
//   EConvertError "'abc' は浮動小数点数ではありません" -> the same with "." appended
//   EAbort               -> nothing
[[nodiscard]] std::optional<std::string> ReportedText(const std::exception_ptr &failure);

// A message with the full stop that the report appends: "." is added unless the text is
// empty or its last character is "." or below it in ASCII (a blank, "!", ")", ",", "-").
// Letters, digits and every non-ASCII character, such as all Japanese text, get one.
//   "abc" -> "abc."   "1" -> "1."   "終わり" -> "終わり."   "end." -> "end."   "a) " -> "a) "
[[nodiscard]] std::string WithFullStop(std::string message);
