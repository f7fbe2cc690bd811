#pragma once
// The conversion error's message as the tests expect it, written once: the whole text in
// quotes, unchanged, then the sentence. The report shows it with its full stop appended.
//   ConversionMessage("abc") -> "'abc' は浮動小数点数ではありません"

#include <string>
#include <string_view>

namespace support
{

inline std::string ConversionMessage(std::string_view text)
{
    return "'" + std::string(text) + "' は浮動小数点数ではありません";
}

} // namespace support
