#include "ui/Calculator.h"

#include <gtest/gtest.h>

namespace
{

class TStringDisplay final : public TDisplay
{
public:
    [[nodiscard]] std::string Text() const override { return text; }
    void SetText(std::string_view t) override { text = t; }
    std::string text;
};

TEST(Calculator, CompletesLeftToRight)
{
    TStringDisplay display;
    const numtext::TDecimalSeparator separator([] { return std::string("."); });
    TCalculator calculator(display, separator);
    display.text = "12";
    calculator.Button1Click();
    display.text = "5";
    calculator.Button3Click();
    display.text = "2";
    calculator.Button5Click();
    EXPECT_EQ(display.text, "34");
}

} // namespace
