#include "environment/display_watch.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{

// A message held back, with copies of what its context points to.
struct THeldMessage
{
    QtMsgType type;
    QByteArray file;
    QByteArray function;
    QByteArray category;
    int line;
    QString text;
};

std::mutex held_lock;
std::vector<THeldMessage> held;
QtMessageHandler previous = nullptr;

// Qt's word for a platform that it could not start (QGuiApplication's fatal message).
constexpr char16_t kNoPlatform[] = u"no Qt platform plugin could be initialized";

// Passes the messages held back on to the handler that was in place before; held_lock is held.
void PassOnHeld()
{
    for (const THeldMessage &message : held)
    {
        const QMessageLogContext original(message.file.constData(), message.line,
                                          message.function.constData(), message.category.constData());
        previous(message.type, original, message.text);
    }
    held.clear();
}

// The platform whose plugin the toolkit could not find, as its warnings held back name it.
std::string MissingPlugin()
{
    static const QString kNotFound = QStringLiteral("Could not find the Qt platform plugin \"");
    for (const THeldMessage &message : held)
    {
        if (message.text.startsWith(kNotFound))
        {
            const QString rest = message.text.mid(kNotFound.size());
            return rest.left(rest.indexOf(u'"')).toStdString();
        }
    }
    return {};
}

void Watch(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard lock(held_lock);
    if (type == QtFatalMsg && text.contains(QStringView(kNoPlatform)))
    {
        const std::string line =
            NoDisplayMessage(qgetenv("QT_QPA_PLATFORM").toStdString(), qgetenv("DISPLAY").toStdString(),
                             qgetenv("WAYLAND_DISPLAY").toStdString(), MissingPlugin());
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        // No abort, no core file: the program could not start, and that is all there is to say.
        std::_Exit(1);
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
    if (type == QtFatalMsg)
    {
        // Another fatal error: everything goes out as the toolkit would have it, and it aborts.
        PassOnHeld();
    }
}

} // namespace

TDisplayWatch::TDisplayWatch()
{
    previous = qInstallMessageHandler(Watch);
}

void TDisplayWatch::Opened()
{
    if (!watching_)
    {
        return;
    }
    watching_ = false;
    qInstallMessageHandler(previous);
    const std::lock_guard lock(held_lock);
    PassOnHeld();
}

std::string NoDisplayMessage(std::string_view platform, std::string_view x_display,
                             std::string_view wayland_display, std::string_view missing_plugin)
{
    const std::string advice = "; start shisoku from a desktop session";
    const auto quoted = [](std::string_view name)
    {
        return '"' + std::string(name) + '"';
    };
    const bool wayland = platform.starts_with("wayland") || (platform.empty() && !wayland_display.empty());
    if (wayland)
    {
        const std::string display = quoted(wayland_display.empty() ? "wayland-0" : wayland_display);
        if (missing_plugin == "wayland")
        {
            return "shisoku: cannot open the Wayland display " + display +
                   " without Qt's Wayland plugin; install the package qt6-wayland";
        }
        return "shisoku: cannot open the Wayland display " + display + advice;
    }
    if (!platform.empty() && !platform.starts_with("xcb"))
    {
        return "shisoku: cannot start on the platform " + quoted(platform.substr(0, platform.find(':'))) +
               advice;
    }
    if (x_display.empty())
    {
        return "shisoku: no display to open (DISPLAY is not set)" + advice;
    }
    return "shisoku: cannot open the X display " + quoted(x_display) + advice;
}
