#pragma once
// A text that the keys leave on the display, away from the focus, is announced: the result after
// "=", while the focus stays on the button. Qt 6.8 and later have announcements, which Orca
// speaks; before them, the text is shown as a notification, which Orca speaks as it appears.

#include <QString>
#include <QWidget>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The announcement's carrier: an empty widget beside the display, which the accessibility
// factory (ui/accessible.h) presents as a notification.
class TNotification : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
#endif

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
    TNotification *notification_; // the announcement's carrier, beside the display
#endif
};
