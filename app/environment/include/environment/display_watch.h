#pragma once
// Start-up where no window can be shown: with no display to open, the toolkit would abort
// (a core file where those are kept, exit status 134) with advice that does not apply
// ("Reinstalling the application may fix this problem"). While the application object
// connects to its display, a TDisplayWatch holds back the toolkit's messages; if the toolkit
// cannot start, it prints one line on stderr instead (NoDisplayMessage) and ends the program
// with exit status 1. An ordinary start-up only installs and removes a message handler.

#include <string>
#include <string_view>

class TDisplayWatch
{
public:
    TDisplayWatch();
    // Opened() once the application object is built: the messages held back go on to the
    // handler that was in place before, in order.
    ~TDisplayWatch() { Opened(); }
    void Opened();

    TDisplayWatch(const TDisplayWatch &) = delete;
    TDisplayWatch &operator=(const TDisplayWatch &) = delete;

private:
    bool watching_ = true;
};

// The line for a start-up that found no display, from what the toolkit was given: the platform
// that QT_QPA_PLATFORM names (empty: the toolkit's choice, Wayland where WAYLAND_DISPLAY is set,
// else X11), DISPLAY and WAYLAND_DISPLAY, and the platform whose plugin it did not find.
//   ("xcb", ":42", "")   -> shisoku: cannot open the X display ":42"; start shisoku from a desktop session
//   ("", "", "")         -> shisoku: no display to open (DISPLAY is not set); start shisoku from a desktop
//   session
//   ("", "", "wayland-1") -> shisoku: cannot open the Wayland display "wayland-1"; start ...
//   ("eglfs", "", "")    -> shisoku: cannot start on the platform "eglfs"; start ...
//   ("", "", "wayland-1", "wayland") -> shisoku: cannot open the Wayland display "wayland-1"
//   without Qt's Wayland plugin; install the package qt6-wayland
[[nodiscard]] std::string NoDisplayMessage(std::string_view platform, std::string_view x_display,
                                           std::string_view wayland_display,
                                           std::string_view missing_plugin = {});
