#include "numtext/numtext.h"

namespace numtext
{

char SeparatorFor(std::string_view regional_decimal_point)
{
    // The separator is one ASCII character: an empty setting, a longer one (a multi-byte
    // UTF-8 character among them) or a control character does not make one.
    if (regional_decimal_point.size() != 1)
    {
        return '.';
    }
    const char c = regional_decimal_point.front();
    if (c <= ' ' || c > '~')
    {
        return '.';
    }
    // These would make the reading ambiguous.
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e')
    {
        return '.';
    }
    return c;
}

} // namespace numtext
