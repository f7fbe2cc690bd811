#pragma once
// The transparent shadow that the toolkit's own window decoration draws around a window, which
// QWindow::frameMargins() counts in the frame: Qt's Wayland client, from Qt 6.6 on, tells it apart
// through its private interface (QtWaylandClient::QWaylandWindow::windowContentMargins()). Built
// from decoration_shadow_wayland.cpp where that interface's headers are installed, otherwise from
// decoration_shadow_none.cpp (ui/CMakeLists.txt chooses).

#include <QMargins>

class QWindow;

namespace placement
{

// The shadow's margins around `window`: zero for a window of another platform (X11, where
// window managers leave their shadows out of the frame they report), for a decoration without a
// shadow, and for a program built without the interface.
[[nodiscard]] QMargins DecorationShadow(const QWindow &window);

} // namespace placement
