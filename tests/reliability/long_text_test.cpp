// The longest text the display holds: the entry field's length limit (QLineEdit's default,
// 32767 characters) is reached by typing and by pasting, and a conversion error on such a
// text shows the real error box, usable: the whole message in it, its OK button on the
// screen, and Enter closes it. How long the box takes to come up is printed (measured, not
// asserted; the README keeps the figure).

#include "app/application.h"
#include "app/error_box.h"
#include "support/application_fixture.h"
#include "support/application_main.h"
#include "support/conversion_message.h"
#include "support/error_box_watch.h"
#include "ui/Unit1.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class LongTextTest : public support::TApplicationFixture
{
    Q_OBJECT

private slots:
    void init();
    void typingStopsAtTheLimit();
    void pastingStopsAtTheLimit();
    void theLongestTextFailsInAUsableBox();
};

namespace
{

// QLineEdit's default maximum length, which the window keeps.
constexpr int kLimit = 32767;

} // namespace

void LongTextTest::init()
{
    TApplicationFixture::init();
    QCOMPARE(Display()->maxLength(), kLimit);
}

void LongTextTest::typingStopsAtTheLimit()
{
    // Typing each of the 32767 characters would take minutes (each key lays out the whole
    // text again); the field is filled to a few characters short, and the rest are typed.
    Display()->setText(QString(kLimit - 3, u'7'));
    Display()->end(false);
    QTest::keyClicks(Display(), QStringLiteral("12345"));
    QCOMPARE(Display()->text().size(), kLimit);
    QVERIFY(Display()->text().endsWith(QStringLiteral("777123")));
}

void LongTextTest::pastingStopsAtTheLimit()
{
    QGuiApplication::clipboard()->setText(QString(40000, u'5'));
    Display()->setFocus();
    QTest::keySequence(Display(), QKeySequence::Paste);
    QCOMPARE(Display()->text(), QString(kLimit, u'5'));
}

void LongTextTest::theLongestTextFailsInAUsableBox()
{
    const QString text = QString(kLimit - 1, u'1') + u'x';
    Display()->setText(text);
    const QString message = QString::fromStdString(support::ConversionMessage(text.toStdString()) + ".");

    // What the box showed, looked at while it is up; the checks come after it is closed.
    QElapsedTimer clock;
    qint64 shown_after = -1;
    QString box_text;
    QString label_text;
    bool ok_on_screen = false;
    clock.start();
    support::WatchErrorBoxes(
        [&] { Click(Button(5)); },
        [&](TErrorBox &box)
        {
            if (shown_after >= 0)
            {
                return;
            }
            shown_after = clock.elapsed();
            box_text = box.Message();
            if (const auto *label = box.findChild<QLabel *>(QStringLiteral("ErrorMessage")))
            {
                label_text = label->text();
            }
            const QRect screen = box.screen()->availableGeometry();
            const QAbstractButton *ok = box.OkButton();
            ok_on_screen = screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
            // Enter, through the window system, to the box and its focused OK button.
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        },
        std::chrono::milliseconds(1));

    QVERIFY2(shown_after >= 0, "an error box came up");
    QVERIFY2(QApplication::activeModalWidget() == nullptr, "Enter closed the box");
    QCOMPARE(box_text, message);
    QCOMPARE(label_text, message);
    QVERIFY2(ok_on_screen, "the OK button lies within the screen");
    QCOMPARE(Display()->text(), text);
    qInfo("the box for a text of %d characters was up after %lld ms", kLimit, shown_after);
}

int main(int argc, char *argv[])
{
    return RunInApplication<LongTextTest>(argc, argv);
}

#include "long_text_test.moc"
