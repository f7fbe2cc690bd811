// The error family and the four operations, in any floating-point environment.

#include "calc/arithmetic.h"
#include "calc/errors.h"

#include "core/fpenv_fixture.h"
#include "support/error_class.h"
#include "support/extended_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <string_view>
#include <utility>

namespace
{

// Whether a handler of THandler catches `error` when it is thrown.
template <class THandler, class TError> bool Catches(const TError &error)
{
    try
    {
        throw error;
    }
    catch (const THandler &)
    {
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// The handlers of the family (and std::exception's) that catch `error`, blank-separated.
template <class TError> std::string HandlersThatCatch(const TError &error)
{
    const std::pair<const char *, bool> handlers[] = {
        {"std::exception", Catches<std::exception>(error)},
        {"Exception", Catches<calc::Exception>(error)},
        {"EConvertError", Catches<calc::EConvertError>(error)},
        {"EExternal", Catches<calc::EExternal>(error)},
        {"EMathError", Catches<calc::EMathError>(error)},
        {"EZeroDivide", Catches<calc::EZeroDivide>(error)},
        {"EInvalidOp", Catches<calc::EInvalidOp>(error)},
        {"EOverflow", Catches<calc::EOverflow>(error)},
        {"EHeapException", Catches<calc::EHeapException>(error)},
        {"EOutOfMemory", Catches<calc::EOutOfMemory>(error)},
        {"EAbort", Catches<calc::EAbort>(error)},
    };
    std::string names;
    for (const auto &[name, caught] : handlers)
    {
        if (caught)
        {
            names += names.empty() ? name : std::string(" ") + name;
        }
    }
    return names;
}

// The error report tells the family's failures apart by their handlers (calc::Exception for the
// message of any of them, EAbort to drop one): each class is caught by the handlers of its
// parents, and by no other class's.
TEST(Errors, AreCaughtByTheHandlersOfTheirParents)
{
    EXPECT_EQ(HandlersThatCatch(calc::Exception("x")), "std::exception Exception");
    EXPECT_EQ(HandlersThatCatch(calc::EConvertError("x")), "std::exception Exception EConvertError");
    EXPECT_EQ(HandlersThatCatch(calc::EExternal("x")), "std::exception Exception EExternal");
    EXPECT_EQ(HandlersThatCatch(calc::EMathError("x")), "std::exception Exception EExternal EMathError");
    EXPECT_EQ(HandlersThatCatch(calc::EZeroDivide()),
              "std::exception Exception EExternal EMathError EZeroDivide");
    EXPECT_EQ(HandlersThatCatch(calc::EInvalidOp()),
              "std::exception Exception EExternal EMathError EInvalidOp");
    EXPECT_EQ(HandlersThatCatch(calc::EOverflow()),
              "std::exception Exception EExternal EMathError EOverflow");
    EXPECT_EQ(HandlersThatCatch(calc::EHeapException("x")), "std::exception Exception EHeapException");
    EXPECT_EQ(HandlersThatCatch(calc::EOutOfMemory()),
              "std::exception Exception EHeapException EOutOfMemory");
    EXPECT_EQ(HandlersThatCatch(calc::EAbort("x")), "std::exception Exception EAbort");
}

TEST(Errors, CarryTheirMessages)
{
    EXPECT_EQ(calc::EZeroDivide().Message(), "0 による浮動小数点数除算");
    EXPECT_EQ(calc::EInvalidOp().Message(), "不正な浮動小数点数演算命令");
    EXPECT_EQ(calc::EOverflow().Message(), "浮動小数点数のオーバーフロー");
    EXPECT_EQ(calc::EOutOfMemory().Message(), "メモリが足りません");
    const std::string with_nul = std::string("'1") + '\0' + "' は";
    EXPECT_EQ(calc::EConvertError(with_nul).Message(), with_nul);
}

using testing_text::Hex;

struct TArithmeticCase
{
    const char *name;
    double (*operation)(double, double);
    double left;
    double right;
    double result;          // when no error is expected
    const char *error = ""; // the error class expected
};

const TArithmeticCase kArithmeticCases[] = {
    {"0.1 + 0.2", calc::Add, 0.1, 0.2, 0x1.3333333333334p-2},
    // 1 + 2^-53 + 2^-105 rounds in extended to the midpoint 1 + 2^-53, then to even.
    {"1 + (2^-53 + 2^-105)", calc::Add, 1, 0x1.0000000000001p-53, 1},
    {"5 - 8", calc::Subtract, 5, 8, -3},
    {"5 - 5", calc::Subtract, 5, 5, 0}, // +0, as rounding to nearest gives it
    {"0.333333333333333 * 3", calc::Multiply, 0x1.555555555554fp-2, 3, 0x1.ffffffffffff6p-1},
    {"-0 * 5", calc::Multiply, -0.0, 5, -0.0},
    {"1 / 3", calc::Divide, 1, 3, 0x1.5555555555555p-2},
    {"8 / 2", calc::Divide, 8, 2, 4},
    // Underflow is no error: subnormals and zero are stored.
    {"1e-300 * 1e-300", calc::Multiply, 1e-300, 1e-300, 0},
    {"1e-300 * 1e-10", calc::Multiply, 1e-300, 1e-10, 0x1.2688b70e62bp-1030},
    {"2^-1000 * 2^-50", calc::Multiply, 0x1p-1000, 0x1p-50, 0x1p-1050},
    {"2^-1074 / 2", calc::Divide, 0x1p-1074, 2, 0},
    {"3 * 2^-1074 / 2", calc::Divide, 0x1.8p-1073, 2, 0x1p-1073},
    {"subnormal - subnormal", calc::Subtract, 0x1p-1074, 0x1p-1073, -0x1p-1074},
    // Overflow: at and beyond DBL_MAX + half an ulp, which rounds to infinity.
    {"1e308 * 10", calc::Multiply, 1e308, 10, 0, "EOverflow"},
    {"DBL_MAX + DBL_MAX", calc::Add, DBL_MAX, DBL_MAX, 0, "EOverflow"},
    {"-DBL_MAX - DBL_MAX", calc::Subtract, -DBL_MAX, DBL_MAX, 0, "EOverflow"},
    {"DBL_MAX + half an ulp", calc::Add, DBL_MAX, 0x1p970, 0, "EOverflow"},
    {"DBL_MAX + a quarter ulp", calc::Add, DBL_MAX, 0x1p969, DBL_MAX},
    {"1e300 / 1e-300", calc::Divide, 1e300, 1e-300, 0, "EOverflow"},
    {"DBL_MAX / 0.5", calc::Divide, DBL_MAX, 0.5, 0, "EOverflow"},
    // A zero divisor of either sign.
    {"8 / 0", calc::Divide, 8, 0.0, 0, "EZeroDivide"},
    {"8 / -0", calc::Divide, 8, -0.0, 0, "EZeroDivide"},
    {"-8 / 0", calc::Divide, -8, 0.0, 0, "EZeroDivide"},
    {"2^-1074 / 0", calc::Divide, 0x1p-1074, 0.0, 0, "EZeroDivide"},
    {"0 / 0", calc::Divide, 0.0, 0.0, 0, "EInvalidOp"},
    {"-0 / 0", calc::Divide, -0.0, 0.0, 0, "EInvalidOp"},
    {"0 / -0", calc::Divide, 0.0, -0.0, 0, "EInvalidOp"},
};

void ExpectTheCasesResults()
{
    for (const auto &c : kArithmeticCases)
    {
        SCOPED_TRACE(c.name);
        double result = 0;
        EXPECT_EQ(ErrorClass([&] { result = c.operation(c.left, c.right); }), c.error);
        if (*c.error == '\0')
        {
            EXPECT_EQ(Hex(result), Hex(c.result));
        }
    }
}

TEST(Arithmetic, ComputesInExtendedAndStoresOnce)
{
    ExpectTheCasesResults();
}

// The arithmetic is integer work: the processor's rounding mode, its precision and its flags
// change no result.
TEST_F(FloatingPointEnvironment, ArithmeticIsTheSameInAnyEnvironment)
{
    for (const TDisturbance &disturbance : kDisturbances)
    {
        SCOPED_TRACE(disturbance.name);
        Disturb(disturbance);
        ExpectTheCasesResults();
    }
}

TEST(Arithmetic, StoreDoubleRejectsWhatNoDoubleHolds)
{
    using testing_text::Extended;
    const auto store = [](std::string_view value)
    {
        return [value]
        {
            (void)calc::StoreDouble(Extended(value));
        };
    };
    EXPECT_EQ(ErrorClass(store("0xd.a763fc8cb9ff9e6p+1325")), "EOverflow"); // 1e400
    EXPECT_EQ(ErrorClass(store("-0xd.a763fc8cb9ff9e6p+1325")), "EOverflow");
    // DBL_MAX + half an ulp rounds to infinity; the extended value just below it to DBL_MAX.
    EXPECT_EQ(ErrorClass(store("0x1.fffffffffffff8p+1023")), "EOverflow");
    EXPECT_EQ(ErrorClass(store("nan")), "EInvalidOp");
    EXPECT_EQ(ErrorClass(store("inf")), "EOverflow");
    EXPECT_EQ(calc::StoreDouble(Extended("0x1.fffffffffffff7fep+1023")), DBL_MAX);
    EXPECT_EQ(Hex(calc::StoreDouble(Extended("0x0.000000000000001p-16385"))), Hex(0)); // the least subnormal
    EXPECT_EQ(Hex(calc::StoreDouble(Extended("-0x0.000000000000001p-16385"))), Hex(-0.0));
    EXPECT_EQ(calc::StoreDouble(Extended("0x1.00000000000008p0")), 1.0); // a tie goes to even
}

} // namespace
