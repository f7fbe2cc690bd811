#pragma once
// Cases for checking the extended arithmetic and the number text, the same on every
// architecture: operand pairs and texts drawn from a seeded generator by integer work
// alone, so that a seed gives the same cases wherever it runs. Each kind aims at one way
// of going wrong:
//
//   pairs   random       any finite doubles, every binade alike
//           typed        numbers of 1 to 8 digits with the point anywhere, as users type them
//           halfway      constructed so that the exact result lies within a hair of a midpoint:
//                        between two doubles (where rounding to 64 bits first decides) or
//                        between two 64-bit values (where only the sticky fraction does)
//           subnormal    subnormal operands and results
//           top          the top binades: results at DBL_MAX and overflow
//           far_apart    exponents 54 to 2000 apart
//           patterns     all-ones and sparse significands
//   texts   typed, written results, up to 19 digits at any exponent, 20 to 40 digits,
//           digits of double and extended midpoints cut short, the edges of the range,
//           and texts the grammar rejects

#include "calc/arithmetic.h"
#include "calc/extended.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace cases
{

constexpr calc::TOperation kOperations[] = {calc::opAdd, calc::opSubtract, calc::opMultiply, calc::opDivide};
char Symbol(calc::TOperation operation);

enum class TPairKind
{
    kRandom,
    kTyped,
    kHalfway,
    kSubnormal,
    kTop,
    kFarApart,
    kPatterns,
};
constexpr TPairKind kPairKinds[] = {TPairKind::kRandom,    TPairKind::kTyped, TPairKind::kHalfway,
                                    TPairKind::kSubnormal, TPairKind::kTop,   TPairKind::kFarApart,
                                    TPairKind::kPatterns};
std::string_view Name(TPairKind kind);

struct TPair
{
    double a;
    double b;
};

// A pair of finite doubles of the kind, for the operation (the halfway pairs are built for it).
TPair MakePair(TPairKind kind, calc::TOperation operation, std::mt19937_64 &random);

enum class TTextKind
{
    kTyped,
    kWritten,
    kWide,
    kLong,
    kMidpoint,
    kEdge,
    kRejected,
};
constexpr TTextKind kTextKinds[] = {TTextKind::kTyped,   TTextKind::kWritten,  TTextKind::kWide,
                                    TTextKind::kLong,    TTextKind::kMidpoint, TTextKind::kEdge,
                                    TTextKind::kRejected};
std::string_view Name(TTextKind kind);

// A text of the kind, with "." as separator.
std::string MakeText(TTextKind kind, std::mt19937_64 &random);

// A finite extended value to be written: doubles of every binade, doubles whose decimal
// digits lie next to the cut to 15 digits, and extended values that are no double.
calc::TExtended MakeWritten(std::mt19937_64 &random);

} // namespace cases
