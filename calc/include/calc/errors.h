#pragma once
// The error family. Every failure of a key is one of these; no key catches one, and the
// application's error report shows each message in a box (EAbort excepted).
//
//   Exception
//     EConvertError      the display text is not a number
//     EExternal          faults of the floating-point arithmetic
//       EMathError
//         EZeroDivide    a non-zero number divided by a zero that passed the division guard
//         EInvalidOp     zero divided by a zero that passed the division guard
//         EOverflow      an operand or a result beyond the range of a double
//     EHeapException
//       EOutOfMemory     memory exhausted (std::bad_alloc is reported as this)
//     EAbort             a silent abort: never shown; the calculator raises none
//
// Every message of the family is written here, once, in UTF-8; what the report adds to it
// (its full stop) is the application's.

#include <stdexcept>
#include <string>
#include <string_view>

namespace calc
{

class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string &message) : std::runtime_error(message), message_(message) {}
    // The message text, as shown in the error report. Kept whole: what() is a C string and
    // would end at the first NUL byte of a text quoted in the message.
    [[nodiscard]] std::string Message() const { return message_; }

private:
    std::string message_;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;

    // The error of a text that is not a number: the whole text quoted, unchanged, untrimmed
    // and uncut, then the sentence. For the text abc: 'abc' は浮動小数点数ではありません
    static EConvertError NotANumber(std::string_view text)
    {
        constexpr std::string_view kSentence = "' は浮動小数点数ではありません";
        std::string message;
        message.reserve(1 + text.size() + kSentence.size());
        message += '\'';
        message += text;
        message += kSentence;
        return EConvertError(message);
    }
};

class EExternal : public Exception
{
public:
    using Exception::Exception;
};

class EMathError : public EExternal
{
public:
    using EExternal::EExternal;
};

class EZeroDivide : public EMathError
{
public:
    EZeroDivide() : EMathError("0 による浮動小数点数除算") {}
};

class EInvalidOp : public EMathError
{
public:
    EInvalidOp() : EMathError("不正な浮動小数点数演算命令") {}
};

class EOverflow : public EMathError
{
public:
    EOverflow() : EMathError("浮動小数点数のオーバーフロー") {}
};

class EHeapException : public Exception
{
public:
    using Exception::Exception;
};

class EOutOfMemory : public EHeapException
{
public:
    EOutOfMemory() : EHeapException("メモリが足りません") {}
};

class EAbort : public Exception
{
public:
    using Exception::Exception;
};

} // namespace calc
