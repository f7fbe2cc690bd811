// Cases that the fuzz targets (tests/fuzz) found, kept so that they never come back.

#include "calc/errors.h"
#include "numtext/numtext.h"
#include "support/conversion_message.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

using namespace std::string_view_literals;

struct TMessageCase
{
    const char *name;
    std::string_view text;
};

class ConversionMessage : public testing::TestWithParam<TMessageCase>
{
};

// A pasted text can carry NUL bytes; the message quotes the whole text all the same, where
// what() of the exception stops at the first NUL.
TEST_P(ConversionMessage, QuotesTheWholeText)
{
    const std::string_view text = GetParam().text;
    try
    {
        (void)numtext::TextToNumber(text, '.');
        FAIL() << "the text was accepted";
    }
    catch (const calc::EConvertError &error)
    {
        EXPECT_EQ(error.Message(), support::ConversionMessage(text));
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, ConversionMessage,
                         testing::Values(TMessageCase{"NulInside", "3\0\0\0\0\0\0\0\t1"sv},
                                         TMessageCase{"NulFirst", "\0.0x10"sv}),
                         [](const testing::TestParamInfo<TMessageCase> &info) { return info.param.name; });

} // namespace
