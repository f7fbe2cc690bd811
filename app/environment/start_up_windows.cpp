/*
 * Reads the program's path and the window state its starter asked for from Win32; no platform is
 * preferred.
 */
#include "environment/start_up.h"

#include <QDir>

#include <windows.h>

#include <vector>

namespace
{

TShowCommand ShowCommandFor(WORD show_window)
{
    switch (show_window)
    {
    case SW_SHOWMAXIMIZED:
        return TShowCommand::Maximized;
    case SW_SHOWMINNOACTIVE:
        return TShowCommand::MinimizedNotActive;
    // A plain SW_SHOWMINIMIZED or SW_HIDE also lands here and opens normally.
    default:
        return TShowCommand::Normal;
    }
}

} // namespace

std::string PreferredPlatform()
{
    return {};
}

QString ExecutablePath()
{
    // The buffer grows until the name fits: GetModuleFileNameW fills it whole, truncated, when it
    // does not.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
        {
            return {};
        }
        // Equality means truncation: with 260, a 259-character path fits, while a longer one
        // returns 260 and retries with 520.
        if (length < name.size())
        {
            return QDir::fromNativeSeparators(QString::fromWCharArray(name.data(), length));
        }
        name.resize(2 * name.size());
    }
}

TShowCommand StartupShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // Without the flag, wShowWindow carries no request and must not be read.
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? ShowCommandFor(startup.wShowWindow)
                                                         : TShowCommand::Normal;
}
