#pragma once
// A fixture for tests that change the floating-point environment: it gets the environment
// back after each test, whatever the test left.

#include <gtest/gtest.h>

#include <cfenv>
#include <fpu_control.h>
#include <xmmintrin.h>

class FloatingPointEnvironment : public testing::Test
{
protected:
    void SetUp() override { std::fegetenv(&saved_); }
    void TearDown() override { std::fesetenv(&saved_); }

    // Upward rounding, 53-bit x87 precision and every flag raised.
    static void Disturb()
    {
        std::fesetround(FE_UPWARD);
        fpu_control_t control = 0;
        _FPU_GETCW(control);
        control = (control & ~_FPU_EXTENDED) | _FPU_DOUBLE;
        _FPU_SETCW(control);
        std::feraiseexcept(FE_ALL_EXCEPT);
    }

    // Rounding to nearest, a 64-bit significand, every exception masked, no flag raised:
    // x87 control word 0x037F and MXCSR 0x1F80.
    static void ExpectDefault()
    {
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        fpu_control_t control = 0;
        _FPU_GETCW(control);
        EXPECT_EQ(control, 0x037F);
        EXPECT_EQ(_mm_getcsr(), 0x1F80U);
    }

private:
    std::fenv_t saved_{};
};
