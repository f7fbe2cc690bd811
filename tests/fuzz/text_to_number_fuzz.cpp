// Fuzz target: reading any bytes as a number.
//
// Input: one byte that picks the decimal separator ("," for "," or an odd byte, "."
// otherwise), then the text. For every text, TextToNumber either returns a finite value
// or throws EConvertError with the whole text in its message, and nothing else. A small
// checker of the grammar, written apart from the reader (tests/extended/grammar.h), says
// which texts are numbers. A text the grammar takes is accepted exactly when its value
// lies within the extended range; the value is then compared with glibc's strtold where
// that gives the correctly rounded extended value (tests/support/strtold_reference.h: on x86,
// and where long double is binary128): the two must agree in every bit.

#include "fuzz/fuzz_target.h"

#include "calc/errors.h"
#include "extended/grammar.h"
#include "numtext/numtext.h"
#include "support/conversion_message.h"
#include "support/strtold_reference.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using cases::LeadingExponent;
using cases::TParts;
using fuzz::Broken;
using fuzz::Require;

// The value as glibc reads it, in the C locale, from the parts; nullopt when that would
// take too long to be worth it (strtold is slow on many thousands of digits), or where
// strtold is no reference.
std::optional<calc::TExtended> Reference(const TParts &parts)
{
    if (parts.integer.size() + parts.fraction.size() > 5000)
    {
        return std::nullopt;
    }
#ifdef SHISOKU_HAS_STRTOLD_REFERENCE
    return testing_text::StrtoldReference(cases::Normalised(parts));
#else
    return std::nullopt;
#endif
}

void CheckOne(std::string_view text, char separator)
{
    const std::optional<TParts> parts = cases::CheckGrammar(text, separator);
    std::optional<calc::TExtended> value;
    try
    {
        value = numtext::TextToNumber(text, separator);
    }
    catch (const calc::EConvertError &error)
    {
        Require(error.Message() == support::ConversionMessage(text),
                "the message holds the whole text, unchanged");
    }
    if (!value)
    {
        if (parts)
        {
            // Taken by the grammar, so rejected only for a value beyond the extended range.
            // (The largest extended value is about 1.19e4932.)
            const std::optional<calc::TExtended> reference = Reference(*parts);
            const std::optional<long long> leading = LeadingExponent(*parts);
            Require(reference ? !reference->IsFinite() : leading && *leading >= 4932,
                    "a grammatical text is rejected only when its value is out of range");
        }
        return;
    }

    if (!parts)
    {
        Broken("an accepted text satisfies the grammar");
    }
    Require(value->IsFinite(), "an accepted text reads as a finite value");
    Require(value->Negative() == parts->negative, "the sign is the one written");
    const std::optional<calc::TExtended> reference = Reference(*parts);
    if (reference)
    {
        Require(reference->IsFinite(), "a value beyond the extended range is rejected");
        Require(*value == *reference, "the value is the correctly rounded one, as strtold reads it");
    }
    else
    {
        const std::optional<long long> leading = LeadingExponent(*parts);
        Require(!leading || *leading <= 4932, "a value beyond the extended range is rejected");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    const char separator = data[0] == ',' || (data[0] & 1U) != 0 ? ',' : '.';
    std::string text(size - 1, '\0');
    if (size > 1)
    {
        std::memcpy(text.data(), data + 1, size - 1);
    }
    CheckOne(text, separator);
    return 0;
}
