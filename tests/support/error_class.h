#pragma once
// The class of the calculator error that a call throws, by name, for tables of outcomes.

#include "calc/errors.h"

#include <string>

// "" when `call` returns; otherwise the most derived class of the family that it throws.
template <class TCall> std::string ErrorClass(TCall &&call)
{
    try
    {
        call();
    }
    catch (const calc::EConvertError &)
    {
        return "EConvertError";
    }
    catch (const calc::EZeroDivide &)
    {
        return "EZeroDivide";
    }
    catch (const calc::EInvalidOp &)
    {
        return "EInvalidOp";
    }
    catch (const calc::EOverflow &)
    {
        return "EOverflow";
    }
    catch (const calc::EOutOfMemory &)
    {
        return "EOutOfMemory";
    }
    catch (const calc::Exception &)
    {
        return "Exception";
    }
    return "";
}
