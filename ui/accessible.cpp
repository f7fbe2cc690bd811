#include "ui/accessible.h"

#include "ui/Unit1.h"

#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace
{

QAccessibleInterface *AccessibleInterface(const QString & /*className*/, QObject *object)
{
    // Asked first (the factory installed last is) for every object that Qt presents, once for
    // each of its classes from the most derived on, until a factory answers: the object's class
    // decides at the first asking.
    if (auto *form = qobject_cast<TForm1 *>(object))
    {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto *notification = qobject_cast<TNotification *>(object))
    {
        return new QAccessibleWidget(notification, QAccessible::Notification);
    }
#endif
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(AccessibleInterface);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

TAnnouncement::TAnnouncement(QWidget *display) : display_(display)
{
}

void TAnnouncement::Announce(const QString &text) const
{
    if (QAccessible::isActive())
    {
        QAccessibleAnnouncementEvent announcement(display_, text);
        QAccessible::updateAccessibility(&announcement);
    }
}

#else

TAnnouncement::TAnnouncement(QWidget *display) : notification_(new TNotification(display->parentWidget()))
{
    notification_->setObjectName(QStringLiteral("Announcement"));
    notification_->setFocusPolicy(Qt::NoFocus);
    notification_->setGeometry(0, 0, 0, 0);
    notification_->hide();
}

void TAnnouncement::Announce(const QString &text) const
{
    if (QAccessible::isActive())
    {
        // A notification is read out as it appears (AT-SPI's showing state).
        notification_->hide();
        notification_->setAccessibleName(text);
        notification_->show();
    }
}

#endif
