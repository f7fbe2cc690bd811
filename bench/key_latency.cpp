// Key latency: drives the real window offscreen through a thousand clicks on its buttons and
// reports the median time from a click to the display's new text, both as set (the key procedure
// has written it) and as painted (the entry field has drawn it into the window's backing store).
//
//   QT_QPA_PLATFORM=offscreen key_latency [CLICKS]
#include "ui/Unit1.h"

#include "numtext/numtext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace
{

// Counts the paint events of the widget it watches.
class TPaintCounter : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
        {
            ++Count;
        }
        return QObject::eventFilter(watched, event);
    }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int clicks = 1000;
    if (argc > 1)
    {
        clicks = std::max(1, std::atoi(argv[1]));
    }
    int one = 1;
    QApplication app(one, argv);
    const numtext::TDecimalSeparator separator([] { return std::string("."); });
    TForm1 form(separator,
                [](const std::exception_ptr &)
                {
                    std::fputs("key_latency: a key procedure failed\n", stderr);
                    std::abort();
                });
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
    {
        std::fprintf(stderr, "key_latency: the window was not exposed\n");
        return 1;
    }
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    std::vector<QPushButton *> keys;
    for (const char *name : {"Button1", "Button3", "Button2", "Button4", "Button5"})
    {
        keys.push_back(form.findChild<QPushButton *>(QString::fromLatin1(name)));
    }
    if (edit == nullptr || std::count(keys.begin(), keys.end(), nullptr) != 0)
    {
        std::fprintf(stderr, "key_latency: the window lacks Edit1 or a button\n");
        return 1;
    }
    TPaintCounter paints;
    edit->installEventFilter(&paints);

    // Each round puts 12.5 into the display (not timed), then clicks the next key of + * - / =:
    // an operator clears the display and "=" writes the result, 2 * 12.5 - 1 = 24, so every click
    // changes the text.
    std::vector<double> set_us;
    std::vector<double> painted_us;
    set_us.reserve(static_cast<std::size_t>(clicks));
    painted_us.reserve(static_cast<std::size_t>(clicks));
    for (int i = 0; i < clicks; ++i)
    {
        edit->setText(QStringLiteral("12.5"));
        QCoreApplication::processEvents();
        QPushButton *key = keys[static_cast<std::size_t>(i) % keys.size()];
        const QString before = edit->text();
        const int painted_before = paints.Count;
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(key, Qt::LeftButton);
        const qint64 set_ns = timer.nsecsElapsed();
        if (edit->text() == before)
        {
            std::fprintf(stderr, "key_latency: click %d did not change the display\n", i);
            return 1;
        }
        while (paints.Count == painted_before)
        {
            if (timer.elapsed() > 1000)
            {
                std::fprintf(stderr, "key_latency: the display was not painted after click %d\n", i);
                return 1;
            }
            QCoreApplication::processEvents();
        }
        const qint64 painted_ns = timer.nsecsElapsed();
        set_us.push_back(static_cast<double>(set_ns) / 1000.0);
        painted_us.push_back(static_cast<double>(painted_ns) / 1000.0);
    }
    std::printf(
        "Key latency, median of %d clicks (offscreen): %.1f us to the new text, %.1f us to its paint\n",
        clicks, Median(set_us), Median(painted_us));
    return 0;
}
