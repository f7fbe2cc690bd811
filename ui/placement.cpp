#include "ui/placement.h"

#include "decoration_shadow.h"

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>

namespace placement
{

namespace
{

// The room kept free between a dialog's frame and the edges of the screen, at 96 dpi.
constexpr int kScreenMargin = 32;

// The fit of a window's outer frame to the designed rectangle: one event filter, on the widget and
// (from its first show) on its window, the one hook of the fit.
class TFrameFit : public QObject
{
public:
    explicit TFrameFit(QWidget &window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type())
        {
        case QEvent::Show:
            // The window exists from the first show on; it is told what the widget is not.
            if (watched == &window_ && window_.windowHandle() != nullptr)
            {
                window_.windowHandle()->installEventFilter(this);
            }
            break;
        // The frame's margins are known from the first move or resize after the window manager
        // framed the window (X11), or else from the first repaint: on Wayland with Qt 6.11, the
        // toolkit's decoration, and with it the frame, comes after the window's last move and
        // resize, and its plug-in asks the window (not the widget) for an update once it has made
        // the decoration. Without any frame (no window manager), never.
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::UpdateRequest:
            Fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Fit()
    {
        // A window shown maximised, minimised or full screen waits until it is restored.
        const Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        if (window_.windowState().testAnyFlags(sized) || window_.windowHandle() == nullptr)
        {
            return;
        }
        const QMargins frame = FrameMargins(*window_.windowHandle());
        if (frame.isNull() || frame == fitted_frame_)
        {
            return;
        }
        // A frame that differs from the one of the last fit is the window manager's last word only
        // while the window is where that fit put it: on X11, until the window manager has set the
        // frame's extents, Qt takes the frame from the window's tree, which before the window is
        // framed can tell the difference of a size that Qt asked for and the server's. Once the
        // user (or the window manager) has moved or resized the window, it stays there.
        if (!fitted_frame_.isNull() && window_.geometry() != fitted_)
        {
            return;
        }
        fitted_frame_ = frame;
        // The client's position is set from the frame as well, not kept from the toolkit's
        // geometry: until the window manager's ConfigureNotify for the framed window has come
        // (KWin can send it after the frame's extents), that is still the position asked for
        // before there was a frame, and a resize would send it back as the client's, which the
        // window manager honours by the toolkit's static gravity: the frame would land a title
        // bar higher. So the outer rectangle is the designed one, whatever the order of the window
        // manager's events.
        fitted_ = kDesignedFrame.marginsRemoved(frame);
        window_.setGeometry(fitted_);
    }

    QWidget &window_;
    QMargins fitted_frame_; // the frame of the last fit; null before the first
    QRect fitted_;          // the client's geometry that it asked for
};

} // namespace

int Dpi(const QScreen &screen)
{
    return qRound(screen.logicalDotsPerInchY());
}

const QScreen &ScreenOf(const QWidget &window)
{
    const QWidget *owner = window.parentWidget();
    return *(owner != nullptr ? owner->screen() : window.screen());
}

int Scaled(int designed, const QScreen &screen)
{
    return MulDiv(designed, Dpi(screen), kDesignedDpi);
}

int Scaled(int designed, const QWidget &window)
{
    return Scaled(designed, ScreenOf(window));
}

QMargins FrameMargins(const QWindow &window)
{
    return window.frameMargins() - DecorationShadow(window);
}

void KeepDesignedFrame(QWidget &window)
{
    new TFrameFit(window);
    // Before the first show a position is the frame's: the window system puts the frame there
    // (NorthWest gravity, a position the user asked for). The client starts at the outer size,
    // and shrinks by the frame once the frame is known.
    window.move(kDesignedFrame.topLeft());
    window.resize(kDesignedFrame.size());
}

namespace
{

// The frame around a dialog of `dialog`'s owner: the window manager frames it as it framed its
// owner. Without an owner, the dialog's own, known only once it is shown.
QMargins DialogFrame(const QWidget &dialog)
{
    const QWidget *owner = dialog.parentWidget();
    const QWindow *window = owner != nullptr ? owner->window()->windowHandle() : dialog.windowHandle();
    return window != nullptr ? FrameMargins(*window) : QMargins();
}

} // namespace

QRect DialogRoom(const QWidget &dialog, TRoomFor part)
{
    const QRect screen = ScreenOf(dialog).availableGeometry();
    if (part == TRoomFor::Screen)
    {
        return screen;
    }
    const int margin = Scaled(kScreenMargin, dialog);
    const QRect room = screen.marginsRemoved(QMargins(margin, margin, margin, margin));
    return part == TRoomFor::Outer ? room : room.marginsRemoved(DialogFrame(dialog));
}

QRect DialogGeometry(const QWidget &dialog, QSize client)
{
    const QRect room = DialogRoom(dialog, TRoomFor::Outer);
    const QMargins frame = DialogFrame(dialog);
    QRect outer = QRect(QPoint(), client).marginsAdded(frame);
    const QWidget *owner = dialog.parentWidget();
    if (owner != nullptr)
    {
        const QWindow *window = owner->window()->windowHandle();
        // The owner's frame as the desktop shows it, its shadow left out.
        const QRect shown = window != nullptr
                                ? owner->window()->geometry().marginsAdded(FrameMargins(*window))
                                : owner->window()->frameGeometry();
        outer.moveCenter(shown.center());
    }
    else
    {
        outer.moveCenter(room.center());
    }
    return MovedInto(outer, room).marginsRemoved(frame);
}

QRect MovedInto(QRect rect, const QRect &room)
{
    rect.moveLeft(std::max(room.left(), std::min(rect.left(), room.right() - rect.width() + 1)));
    rect.moveTop(std::max(room.top(), std::min(rect.top(), room.bottom() - rect.height() + 1)));
    return rect;
}

} // namespace placement
