#pragma once
// A fixture for tests that run the calculator in other floating-point environments than the
// default one: it gets the environment back after each test, whatever the test left.

#include <gtest/gtest.h>

#include <cfenv>

class FloatingPointEnvironment : public testing::Test
{
protected:
    void SetUp() override { std::fegetenv(&saved_); }
    void TearDown() override { std::fesetenv(&saved_); }

    // The environments that a library on the program's thread could leave: each rounding mode
    // other than to nearest, with every flag raised and on x86 the x87 unit at 53-bit precision.
    struct TDisturbance
    {
        const char *name;
        int rounding;
    };
    static constexpr TDisturbance kDisturbances[] = {
        {"upward", FE_UPWARD}, {"downward", FE_DOWNWARD}, {"toward zero", FE_TOWARDZERO}};

    static void Disturb(const TDisturbance &disturbance)
    {
        std::fesetround(disturbance.rounding);
#if defined(__x86_64__) || defined(__i386__)
        // The x87 control word's precision control (bits 8 and 9) from 11 to 10: 53 bits. By the
        // instructions themselves, as every C library of x86 (glibc, mingw-w64's) has them.
        unsigned short control = 0;
        __asm__ volatile("fnstcw %0" : "=m"(control));
        control = static_cast<unsigned short>((control & ~0x300U) | 0x200U);
        __asm__ volatile("fldcw %0" : : "m"(control));
#endif
        std::feraiseexcept(FE_ALL_EXCEPT);
    }

private:
    std::fenv_t saved_{};
};
