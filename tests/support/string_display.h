#pragma once
// A plain string as the calculator's display, for driving the engine without a window.

#include "calculator/calculator.h"

#include <string>
#include <string_view>

namespace support
{

class TStringDisplay final : public calculator::TDisplay
{
public:
    [[nodiscard]] std::string Text() const override { return text; }
    void SetText(std::string_view t) override { text = t; }
    std::string text;
};

} // namespace support
