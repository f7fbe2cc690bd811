#pragma once
// What start-up takes from the system it starts on, where Linux and Windows give it differently:
// start_up.cpp is the Linux desktop's, start_up_windows.cpp Windows'.

#include <QString>

#include <string>

// The Qt platform plugin that the program asks for where the user names none (QT_QPA_PLATFORM
// empty), or empty for Qt's own choice. On Linux with an X display, "xcb": under Wayland the
// window could not place itself at its position, and XWayland can. On Windows, Qt's own
// ("windows"): Wine passes DISPLAY through to a Windows program, which is no X client.
[[nodiscard]] std::string PreferredPlatform();

// The path of the program's executable, the application title's source. On Linux Qt's
// applicationFilePath() (needs the application object). On Windows the module's file name as
// GetModuleFileNameW gives it, with "/" for its backslashes: the wide form, where the ANSI one
// would lose every character outside the system's code page, and not canonicalised as Qt's
// applicationFilePath() is (a link keeps its own name).
[[nodiscard]] QString ExecutablePath();

// How the main window is first shown, as the program's starter asks for it.
enum class TShowCommand
{
    Normal,
    Maximized,
    // Minimised, and not made the active window.
    MinimizedNotActive,
};

// The show command of the process's start-up information: on Windows the wShowWindow of
// GetStartupInfoW where its flags carry STARTF_USESHOWWINDOW (a shortcut's "Run: Maximised" or
// "Minimised", a launcher's CreateProcess): 3 (SW_SHOWMAXIMIZED) maximised, 7 (SW_SHOWMINNOACTIVE)
// minimised without activation, anything else normal. A Linux desktop gives none: normal.
[[nodiscard]] TShowCommand StartupShowCommand();
