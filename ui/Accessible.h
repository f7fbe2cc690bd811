#pragma once
// What the window tells a screen reader beyond what Qt's widgets tell it of themselves.
//
// - The window is presented as a frame. Qt presents a QWidget of its own as a client area (on
//   AT-SPI a filler), whether it is a window or not; its QMainWindow and QDialog are frames.
// - A text that the keys leave on the display, away from the focus, is announced: the result
//   after "=", while the focus stays on the button. Qt 6.8 and later have announcements, which
//   Orca speaks; before them, the text is shown as a notification, which Orca speaks as it
//   appears.

#include <QString>
#include <QtGlobal>

class QWidget;

// Has Qt present every TForm1 as a frame, and on Qt before 6.8 the announcement's carrier as a
// notification. Call before the first window is built; calling it again does nothing.
void InstallAccessibleInterfaces();

class TAnnouncement
{
public:
    // Announces on behalf of `display`, a control of the window.
    explicit TAnnouncement(QWidget *display);

    // Tells a screen reader `text`, if one is listening. It waits until whatever it is telling
    // then is told (a polite announcement).
    void Announce(const QString &text) const;

private:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QWidget *display_; // the announcement's source
#else
    QWidget *notification_; // the announcement's carrier, beside the display
#endif
};
