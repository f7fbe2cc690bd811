#include "decoration_shadow.h"

#include <QWindow>

#include <QtWaylandClient/private/qwaylandwindow_p.h>

namespace placement
{

QMargins DecorationShadow(const QWindow &window)
{
    // Only a window of Qt's Wayland client has the interface; a window on another platform of the
    // same process (xcb, offscreen) has none.
    auto *wayland = window.nativeInterface<QNativeInterface::Private::QWaylandWindow>();
    if (wayland == nullptr)
    {
        return {};
    }
    // The client's window is that interface and the platform window in one. Its content margins
    // are the decoration's shadow (with no margins that the program set itself): the part of the
    // surface outside the window geometry that the compositor is told (xdg_surface's
    // set_window_geometry), where the compositor shows and places the window.
    return static_cast<const QtWaylandClient::QWaylandWindow *>(wayland)->windowContentMargins();
}

} // namespace placement
