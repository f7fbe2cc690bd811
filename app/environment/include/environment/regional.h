#pragma once

#include <string>

// The decimal point of the user's regional settings for numbers, UTF-8: the locale named
// by LC_ALL, else LC_NUMERIC, else LANG (as glibc and Qt choose it), looked up in Qt's
// locale data so that it is known even where the system has no such locale installed.
// Read afresh at every call: "de_DE.UTF-8" -> ",", "ja_JP.UTF-8" -> ".", unset or "C" -> ".".
[[nodiscard]] std::string RegionalDecimalPoint();
