#pragma once
// The screen's density, as the window and the error box scale to it: sizes are made for 96 pixels
// per inch and scaled by dpi / 96, rounded half up.

#include <cstdint>

constexpr int kDesignedDpi = 96;

// a * b / c rounded half up, for the non-negative values of a layout.
constexpr int MulDiv(int a, int b, int c)
{
    return static_cast<int>((2 * std::int64_t{a} * b + c) / (2 * std::int64_t{c}));
}
