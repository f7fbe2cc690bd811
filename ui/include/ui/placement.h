#pragma once
// The placement room: what a desktop does to the program's windows, and what the program does
// about it, in one place. A window manager or compositor frames each window (on native Wayland
// the toolkit may draw the frame itself, with a transparent shadow around it), may or may not let
// a window place itself, and shows it on a screen of some density whose panels take some of its
// room. The main window (TForm1) and the error box (TErrorBox) ask here where they go and how
// large they may be; they hold no frame or screen geometry of their own.

#include <QMargins>
#include <QRect>
#include <QSize>

#include <cstdint>

class QScreen;
class QWidget;
class QWindow;

namespace placement
{

// The main window as designed: its outer frame, frame and caption included, with its top-left
// corner at 78,193 on the screen and an outer size of 696 x 480, at every density.
inline constexpr QRect kDesignedFrame{78, 193, 696, 480};

// Sizes are designed for 96 pixels per inch and scaled by the screen's density: dpi / 96.
inline constexpr int kDesignedDpi = 96;

// a * b / c rounded half up, for the non-negative sizes and positions of a layout.
//   MulDiv(12, 144, 96) -> 18   MulDiv(7, 120, 96) -> 9 (8.75)   MulDiv(5, 1, 2) -> 3 (2.5)
constexpr int MulDiv(int a, int b, int c)
{
    return static_cast<int>((2 * std::int64_t{a} * b + c) / (2 * std::int64_t{c}));
}

// The logical density of `screen` in dots per inch, rounded: the toolkit's own scaling is off for
// the process, so it is the screen's (Xft.dpi on X11, 96 on a plain screen).
[[nodiscard]] int Dpi(const QScreen &screen);

// The screen that `window` shows on: that of the window it belongs to (a dialog's owner), else
// its own.
[[nodiscard]] const QScreen &ScreenOf(const QWidget &window);

// `designed`, a size at 96 dpi, at the density of `screen`, or of the screen that `window` shows on.
[[nodiscard]] int Scaled(int designed, const QScreen &screen);
[[nodiscard]] int Scaled(int designed, const QWidget &window);

// The frame around `window` as the desktop shows it, left, top, right and bottom: what the window
// system reports (QWindow::frameMargins()) less the shadow that the toolkit's own decoration may
// draw around it, which is transparent and no part of the window that a person sees. Null until
// the window system has framed the window, and where nothing frames it.
//   X11, openbox:                                   1, 20, 1, 5
//   Wayland, Qt 6.4's own decoration under mutter:  3, 30, 3, 3 (no shadow)
//   Wayland, Qt 6.8's Adwaita decoration (GNOME):   11, 49, 11, 11 less a shadow of 10 all round
//                                                   -> 1, 39, 1, 1
//   Wayland, KWin's own frame:                      0, 0, 0, 0 (no protocol tells its size)
//   Windows 10 and 11:                              the caption and borders that Windows draws,
//                                                   without the invisible resizing borders where
//                                                   it draws the window's shadow (Qt leaves them
//                                                   out)
[[nodiscard]] QMargins FrameMargins(const QWindow &window);

// Keeps the outer frame of `window`, a top-level widget, at kDesignedFrame: puts it there now, and
// once the window system has framed it sets the client area to what the frame leaves of that
// rectangle, whatever the order of the window manager's events, and again where the frame turns
// out otherwise while the window is still where the fit put it; once the window has been moved
// or resized, it stays. A window shown maximised, minimised or full screen is fitted when it is
// restored. Where the desktop places windows itself (Wayland) only the size holds. Call once,
// before the window is first shown.
void KeepDesignedFrame(QWidget &window);

// The room on the screen for a dialog of `owner` (or, without an owner, for `dialog` alone): the
// screen's available geometry (what the desktop's panels leave; `Screen`), less a margin of 32
// pixels at 96 dpi on each side. `Outer` is the room for the dialog's frame; `Client` for its
// client area, less the frame that the window manager puts around it, which is the owner's (the
// dialog's own is known only once it is shown).
enum class TRoomFor
{
    Screen,
    Outer,
    Client
};
[[nodiscard]] QRect DialogRoom(const QWidget &dialog, TRoomFor part);

// Where a dialog's client area of `client` goes: its frame centred over the frame of its owner
// (or over the room without an owner), moved as little as it can to lie within the room.
[[nodiscard]] QRect DialogGeometry(const QWidget &dialog, QSize client);

// `rect` moved as little as it can to lie within `room` (its top-left corner wins where it is
// larger).
[[nodiscard]] QRect MovedInto(QRect rect, const QRect &room);

} // namespace placement
