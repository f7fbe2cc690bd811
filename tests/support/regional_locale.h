#pragma once
// The user's regional settings for numbers, as a test sets them for its guard's life, where the
// program's RegionalDecimalPoint (app/environment) reads them: the locale that LC_ALL names on
// Linux, the thread's locale on Windows. The settings before it are back afterwards.
//
//   const TRegionalLocale german("de_DE.UTF-8", L"de-DE");   // the decimal point ","

#include <QByteArray>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#endif

class TRegionalLocale
{
public:
    // `posix` is the locale's name on Linux, `windows` its name on Windows.
    TRegionalLocale([[maybe_unused]] const char *posix, [[maybe_unused]] const wchar_t *windows)
    {
#ifdef _WIN32
        SetThreadLocale(LocaleNameToLCID(windows, 0));
#else
        qputenv("LC_ALL", posix);
#endif
    }
    ~TRegionalLocale()
    {
#ifdef _WIN32
        SetThreadLocale(saved_);
#else
        qputenv("LC_ALL", saved_);
#endif
    }
    TRegionalLocale(const TRegionalLocale &) = delete;
    TRegionalLocale &operator=(const TRegionalLocale &) = delete;

private:
#ifdef _WIN32
    LCID saved_ = GetThreadLocale();
#else
    QByteArray saved_ = qgetenv("LC_ALL");
#endif
};
