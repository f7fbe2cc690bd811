#include "Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1StringView>
#include <QWidget>

namespace
{

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The object name of the announcement's carrier: an empty widget of the window.
constexpr QLatin1StringView kNotification("Announcement");
#endif

QAccessibleInterface *AccessibleInterface(const QString &className, QObject *object)
{
    // Asked first (the factory installed last is), for every class of every object that Qt
    // presents, from the most derived on.
    if (className == QLatin1StringView("TForm1"))
    {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (className == QLatin1StringView("QWidget") && object->objectName() == kNotification)
    {
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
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

TAnnouncement::TAnnouncement(QWidget *display) : notification_(new QWidget(display->parentWidget()))
{
    notification_->setObjectName(kNotification);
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
