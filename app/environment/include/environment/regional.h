#pragma once

#include <functional>
#include <memory>
#include <string>

// The decimal point of the user's regional settings for numbers, UTF-8, read afresh at every call.
// On Linux: the locale named by LC_ALL, else LC_NUMERIC, else LANG (as glibc and Qt choose it),
// looked up in Qt's locale data so that it is known even where the system has no such locale
// installed: "de_DE.UTF-8" -> ",", "ja_JP.UTF-8" -> ".", unset or "C" -> ".".
// On Windows: the decimal symbol (GetLocaleInfoW, LOCALE_SDECIMAL) of the thread's locale
// (GetThreadLocale), with the user's own setting where that is the user's locale; "." where it
// cannot be read.
[[nodiscard]] std::string RegionalDecimalPoint();

// Calls `changed` whenever the desktop announces that the user's regional settings may have
// changed, after what RegionalDecimalPoint reads has been brought up to date; watches while it
// lives, from after the application object's construction. On Windows the announcement is the
// broadcast WM_SETTINGCHANGE (WM_WININICHANGE), which Qt's windows get; the thread's locale is
// then set to the user's default (SetThreadLocale with LOCALE_USER_DEFAULT), as a new choice of
// locale in the regional settings takes effect for the program too. A Linux desktop announces
// nothing to a running program (Qt's LocaleChange is posted by no platform plugin of X11 or
// Wayland, and the application object handles it where it comes): the watch does nothing.
class TRegionalSettingsWatch
{
public:
    explicit TRegionalSettingsWatch(const std::function<void()> &changed);
    ~TRegionalSettingsWatch();
    TRegionalSettingsWatch(const TRegionalSettingsWatch &) = delete;
    TRegionalSettingsWatch &operator=(const TRegionalSettingsWatch &) = delete;

private:
    class TFilter;
    std::unique_ptr<TFilter> filter_;
};
