// Key latency: drives the real window offscreen through a thousand clicks on its buttons and
// reports the median time from a click to the display's new text, both as set (the key procedure
// has written it) and as painted (the entry field has drawn it into the window's backing store).
// Beside it, the same clicks on a bare window of the same six controls whose buttons only set the
// same texts: the toolkit's own cost of a click.
//
//   QT_QPA_PLATFORM=offscreen key_latency [CLICKS [bare|form]]
//
// With a window named, only that one is clicked and nothing is printed: for a profile of one
// window's clicks, as in  valgrind --tool=callgrind --toggle-collect='QTest::mouse*' key_latency 200 form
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
#include <optional>
#include <string_view>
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

struct TLatency
{
    std::vector<double> set_us;      // click (press and release) to the new text
    std::vector<double> released_us; // release to the new text: the key's own work
    std::vector<double> painted_us;  // click to the new text's paint
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The display and the keys in the order + * - / =, found by name.
struct TKeys
{
    QLineEdit *edit = nullptr;
    std::vector<QPushButton *> keys;
};

std::optional<TKeys> FindKeys(QWidget &window)
{
    TKeys found;
    found.edit = window.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    for (const char *name : {"Button1", "Button3", "Button2", "Button4", "Button5"})
    {
        found.keys.push_back(window.findChild<QPushButton *>(QString::fromLatin1(name)));
    }
    if (found.edit == nullptr || std::count(found.keys.begin(), found.keys.end(), nullptr) != 0)
    {
        return std::nullopt;
    }
    return found;
}

// Each round puts 12.5 into the display (not timed), then clicks the next key of + * - / =: an
// operator clears the display and "=" writes the result, 2 * 12.5 - 1 = 24, so every click
// changes the text. Returns false when a click leaves the text or is never painted.
bool Measure(const TKeys &window, int clicks, TLatency &latency)
{
    TPaintCounter paints;
    window.edit->installEventFilter(&paints);
    for (int i = 0; i < clicks; ++i)
    {
        window.edit->setText(QStringLiteral("12.5"));
        QCoreApplication::processEvents();
        QPushButton *key = window.keys[static_cast<std::size_t>(i) % window.keys.size()];
        const QString before = window.edit->text();
        const int painted_before = paints.Count;
        QElapsedTimer timer;
        timer.start();
        QTest::mousePress(key, Qt::LeftButton);
        const qint64 pressed_ns = timer.nsecsElapsed();
        QTest::mouseRelease(key, Qt::LeftButton);
        const qint64 set_ns = timer.nsecsElapsed();
        if (window.edit->text() == before)
        {
            std::fprintf(stderr, "key_latency: click %d did not change the display\n", i);
            return false;
        }
        while (paints.Count == painted_before)
        {
            if (timer.elapsed() > 1000)
            {
                std::fprintf(stderr, "key_latency: the display was not painted after click %d\n", i);
                return false;
            }
            QCoreApplication::processEvents();
        }
        const qint64 painted_ns = timer.nsecsElapsed();
        latency.set_us.push_back(static_cast<double>(set_ns) / 1000.0);
        latency.released_us.push_back(static_cast<double>(set_ns - pressed_ns) / 1000.0);
        latency.painted_us.push_back(static_cast<double>(painted_ns) / 1000.0);
    }
    window.edit->removeEventFilter(&paints);
    return true;
}

// A bare window of the same six controls at the same places; a key only sets the text that the
// calculator would show.
class TBareWindow : public QWidget
{
public:
    TBareWindow()
    {
        resize(696, 480);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit1"));
        edit->setGeometry(168, 40, 121, 20);
        struct TKey
        {
            const char *name;
            const char *caption;
            int left;
            int top;
        };
        for (const TKey key :
             {TKey{"Button1", "+", 104, 96}, TKey{"Button2", "-", 208, 96}, TKey{"Button3", "*", 296, 96},
              TKey{"Button4", "/", 392, 96}, TKey{"Button5", "=", 352, 40}})
        {
            auto *button = new QPushButton(QString::fromLatin1(key.caption), this);
            button->setObjectName(QString::fromLatin1(key.name));
            button->setGeometry(key.left, key.top, 75, 25);
            const bool equals = std::string_view(key.caption) == "=";
            connect(button, &QPushButton::clicked, edit,
                    [edit, equals] { edit->setText(equals ? QStringLiteral("24") : QString()); });
        }
    }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int clicks = 1000;
    if (argc > 1)
    {
        clicks = std::max(1, std::atoi(argv[1]));
    }
    const std::string_view only = argc > 2 ? argv[2] : "";
    int one = 1;
    QApplication app(one, argv);
    const numtext::TDecimalSeparator separator([] { return std::string("."); });
    TForm1 form(separator,
                [](const std::exception_ptr &)
                {
                    std::fputs("key_latency: a key procedure failed\n", stderr);
                    std::abort();
                });
    TBareWindow bare;
    form.show();
    bare.show();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&bare))
    {
        std::fprintf(stderr, "key_latency: a window was not exposed\n");
        return 1;
    }
    const std::optional<TKeys> form_keys = FindKeys(form);
    const std::optional<TKeys> bare_keys = FindKeys(bare);
    if (!form_keys || !bare_keys)
    {
        std::fprintf(stderr, "key_latency: a window lacks Edit1 or a button\n");
        return 1;
    }
    // Alternate in blocks of five rounds' worth, so that both see the same machine.
    TLatency form_latency;
    TLatency bare_latency;
    for (int done = 0; done < clicks; done += 50)
    {
        const int block = std::min(50, clicks - done);
        if ((only != "form" && !Measure(*bare_keys, block, bare_latency)) ||
            (only != "bare" && !Measure(*form_keys, block, form_latency)))
        {
            return 1;
        }
    }
    if (!only.empty())
    {
        return 0;
    }
    std::printf("Key latency, median of %d clicks each (offscreen):\n", clicks);
    std::printf("  %-22s %14s %14s %14s\n", "", "new text us", "from release", "its paint us");
    const auto row = [](const char *name, const TLatency &latency)
    {
        std::printf("  %-22s %14.1f %14.1f %14.1f\n", name, Median(latency.set_us),
                    Median(latency.released_us), Median(latency.painted_us));
    };
    row("bare window", bare_latency);
    row("shisoku (TForm1)", form_latency);
    std::printf("  %-22s %14.2f %14.2f %14.2f\n", "ratio",
                Median(form_latency.set_us) / Median(bare_latency.set_us),
                Median(form_latency.released_us) / Median(bare_latency.released_us),
                Median(form_latency.painted_us) / Median(bare_latency.painted_us));
    return 0;
}
