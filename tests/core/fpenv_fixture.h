#pragma once
// A fixture for tests that change the floating-point environment: it gets the environment
// back after each test, whatever the test left.

#include <gtest/gtest.h>

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif
#ifdef __SSE__
#include <xmmintrin.h>
#endif

class FloatingPointEnvironment : public testing::Test
{
protected:
    void SetUp() override { std::fegetenv(&saved_); }
    void TearDown() override { std::fesetenv(&saved_); }

    // Upward rounding, every flag raised, and on x86 53-bit x87 precision.
    static void Disturb()
    {
        std::fesetround(FE_UPWARD);
#if defined(__x86_64__) || defined(__i386__)
        fpu_control_t control = 0;
        _FPU_GETCW(control);
        control = (control & ~_FPU_EXTENDED) | _FPU_DOUBLE;
        _FPU_SETCW(control);
#endif
        std::feraiseexcept(FE_ALL_EXCEPT);
    }

    // Rounding to nearest, every exception masked, no flag raised; on x86 a 64-bit
    // significand: x87 control word 0x037F, and MXCSR 0x1F80 where there is SSE.
    static void ExpectDefault()
    {
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
#if defined(__x86_64__) || defined(__i386__)
        fpu_control_t control = 0;
        _FPU_GETCW(control);
        EXPECT_EQ(control, 0x037F);
#endif
#ifdef __SSE__
        EXPECT_EQ(_mm_getcsr(), 0x1F80U);
#endif
    }

private:
    std::fenv_t saved_{};
};
