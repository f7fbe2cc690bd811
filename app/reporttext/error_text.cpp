#include "reporttext/error_text.h"

#include "calc/errors.h"

#include <new>

std::optional<std::string> ReportedText(const std::exception_ptr &failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const calc::EAbort &)
    {
        return std::nullopt;
    }
    catch (const calc::Exception &e)
    {
        return WithFullStop(e.Message());
    }
    catch (const std::bad_alloc &)
    {
        return WithFullStop(calc::EOutOfMemory().Message());
    }
    catch (const std::exception &e)
    {
        return WithFullStop(e.what());
    }
    catch (...)
    {
        return WithFullStop("不明な例外");
    }
}

std::string WithFullStop(std::string message)
{
    // UTF-8: the last byte of a non-ASCII character is 0x80 or above, so a test of the last
    // byte is a test of the last character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
    {
        message += '.';
    }
    return message;
}
