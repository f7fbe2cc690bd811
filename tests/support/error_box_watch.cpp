/*
 * Polls from a timer that fires inside the event loop the action itself runs, and hands the error
 * box found there to the caller.
 */
#include "support/error_box_watch.h"

#include "app/error_box.h"

#include <QApplication>
#include <QTimer>

namespace support
{

void WatchErrorBoxes(const std::function<void()> &action, const std::function<void(TErrorBox &)> &look,
                     std::chrono::milliseconds interval)
{
    QTimer watcher;
    watcher.setInterval(interval);
    QObject::connect(&watcher, &QTimer::timeout, &watcher,
                     [&look]
                     {
                         // Null when another kind of modal widget or none is up, so that tick does
                         // nothing.
                         auto *box = qobject_cast<TErrorBox *>(QApplication::activeModalWidget());
                         if (box != nullptr && box->isVisible())
                         {
                             look(*box);
                         }
                     });
    watcher.start();
    // An action that runs no event loop gets no ticks, and `look` is not called.
    action();
    watcher.stop();
}

} // namespace support
