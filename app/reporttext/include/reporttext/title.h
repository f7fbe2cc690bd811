#pragma once

#include <QString>

// The application title, the caption of every error box: the executable's file name cut
// before its first ".", with every character after the first in lower case.
//   "/opt/MyCalc.Old.exe" -> "Mycalc"   "CALC.EXE" -> "Calc"   "/usr/bin/shisoku" -> "shisoku"
//   ".hidden" -> ""   "/x/ÄRGER.bin" -> "Ärger"
// At most 255 bytes in UTF-8, cut at a character boundary.
[[nodiscard]] QString ApplicationTitle(const QString &executable_path);
