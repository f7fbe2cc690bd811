// The error report on the real window: every failure of a key reaches the error box with its
// message, and the calculator goes on with the state that the failed key left.

#include "app/application.h"
#include "app/error_box.h"
#include "calc/errors.h"
#include "support/application_fixture.h"
#include "support/application_main.h"
#include "support/conversion_message.h"
#include "support/error_box_watch.h"
#include "support/regional_locale.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace
{

// What the user saw of an error box.
struct TBoxSeen
{
    int boxes = 0;
    QString title;
    QString text;
    bool stop_icon = false; // the icon shown is the style's stop icon
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    // Starts true and can only turn false, so with several boxes a single click that got through
    // is remembered. It also stays true when no box came up, so it means something only together
    // with the count.
    bool clicks_blocked = true; // a click on "=" while the box was up changed nothing
};

} // namespace

class TApplicationTest : public support::TApplicationFixture
{
    Q_OBJECT

private:
    // Whether the box's icon is the stop icon of its style, as a message box of 32 pixels at
    // 96 dpi has it.
    static bool ShowsTheStopIcon(const TErrorBox &box)
    {
        const auto *icon = box.findChild<QLabel *>(QStringLiteral("ErrorIcon"));
        const QPixmap stop =
            box.style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box).pixmap(32);
        return icon != nullptr && icon->isVisible() && icon->pixmap().toImage() == stop.toImage();
    }

    // Runs `action`; every error box that comes up meanwhile is looked at and closed with OK.
    TBoxSeen WithBoxesClosed(const std::function<void()> &action)
    {
        TBoxSeen seen;
        support::WatchErrorBoxes(
            action,
            [&](TErrorBox &box)
            {
                ++seen.boxes;
                seen.title = box.windowTitle();
                const auto *message = box.findChild<QLabel *>(QStringLiteral("ErrorMessage"));
                seen.text = message->text();
                seen.format = message->textFormat();
                seen.stop_icon = ShowsTheStopIcon(box);
                for (const QAbstractButton *button : box.findChildren<QAbstractButton *>())
                {
                    seen.buttons += button->text();
                }
                const QString shown = Display()->text();
                Click(Button(5));
                seen.clicks_blocked = seen.clicks_blocked && Display()->text() == shown;
                box.OkButton()->click();
            });
        return seen;
    }

    // Replays "8 / 0.0 =" as typed texts and clicks: a token of one of + - * / = clicks its
    // button, any other token replaces the display's text.
    void Replay(const QString &keys)
    {
        // The order of the characters gives the button numbers: "+" is index 0 and button 1, "/"
        // is button 4, "=" is button 5. Reordering them would click the wrong buttons.
        static const QString kKeys = QStringLiteral("+-*/=");
        for (const QString &token : keys.split(u' ', Qt::SkipEmptyParts))
        {
            const qsizetype key = token.size() == 1 ? kKeys.indexOf(token) : -1;
            if (key >= 0)
            {
                Click(Button(static_cast<int>(key) + 1));
            }
            else
            {
                Display()->setText(token);
            }
        }
    }

private slots:
    void failuresShowTheirBoxAndTheCalculatorGoesOn_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("display_after");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("result");

        QTest::newRow("8 / 0.0 =") << "8 / 0.0 ="
                                   << "0 による浮動小数点数除算."
                                   << "0.0"
                                   << "2 ="
                                   << "4";
        QTest::newRow("0 / 0.0 =") << "0 / 0.0 ="
                                   << "不正な浮動小数点数演算命令."
                                   << "0.0"
                                   << "5 ="
                                   << "0";
        QTest::newRow("1e400 =") << "1e400 ="
                                 << "浮動小数点数のオーバーフロー."
                                 << "1e400"
                                 << "3 ="
                                 << "3";
        // 1e308 still waits to be multiplied.
        QTest::newRow("1e308 * 10 =") << "1e308 * 10 ="
                                      << "浮動小数点数のオーバーフロー."
                                      << "10"
                                      << "0.5 ="
                                      << "5E307";
        QTest::newRow("abc +") << "abc +" << QString::fromStdString(support::ConversionMessage("abc") + ".")
                               << "abc"
                               << "7 ="
                               << "7";
        QTest::newRow("markup stays text")
            << "<b>1</b> =" << QString::fromStdString(support::ConversionMessage("<b>1</b>") + ".")
            << "<b>1</b>"
            << "1 ="
            << "1";
    }

    void failuresShowTheirBoxAndTheCalculatorGoesOn()
    {
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QFETCH(QString, display_after);
        QFETCH(QString, then);
        QFETCH(QString, result);

        const TBoxSeen seen = WithBoxesClosed([&] { Replay(keys); });
        QCOMPARE(seen.boxes, 1);
        QCOMPARE(seen.text, message);
        QCOMPARE(seen.title, application_->Title());
        QVERIFY2(seen.stop_icon, "the box shows the stop icon");
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(Display()->text(), display_after);
        QVERIFY(seen.clicks_blocked);

        // The window is active again and works on from the state the failed key left.
        QTRY_COMPARE(QApplication::activeWindow(), form_);
        const TBoxSeen later = WithBoxesClosed([&] { Replay(then); });
        QCOMPARE(later.boxes, 0);
        QCOMPARE(Display()->text(), result);
    }

    // Each "=" fails anew because the failure leaves 8, "/" and 0.0 in place: three presses, three
    // boxes.
    void theSameFaultIsReportedAgain()
    {
        const TBoxSeen seen = WithBoxesClosed([&] { Replay("8 / 0.0 = = ="); });
        QCOMPARE(seen.boxes, 3);
        QCOMPARE(seen.text, QStringLiteral("0 による浮動小数点数除算."));
    }

    void anAbortIsDroppedWithoutABox()
    {
        // The exception is handed straight to the handler, without a key press or a throw.
        const TBoxSeen seen = WithBoxesClosed(
            [&] { application_->HandleException(std::make_exception_ptr(calc::EAbort("quiet"))); });
        QCOMPARE(seen.boxes, 0);
    }

    void ctrlCCopiesTheWholeBox()
    {
        TErrorBox box(QStringLiteral("Mycalc"), QStringLiteral("0 による浮動小数点数除算."));
        // show() returns at once, so the test can send the keys itself; exec() would wait here for
        // the box to close.
        box.show();
        QTest::keySequence(&box, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("---------------------------\n"
                                                                      "Mycalc\n"
                                                                      "---------------------------\n"
                                                                      "0 による浮動小数点数除算.\n"
                                                                      "---------------------------\n"
                                                                      "OK   \n"
                                                                      "---------------------------\n"));
    }

    void buildingTheWindowLeavesTheApplicationsFont()
    {
        // The error box shows the application's font: the desktop's, not the window's.
        const QFont before = QApplication::font();
        application_->CreateForm();
        form_ = Form1;
        QCOMPARE(QApplication::font(), before);
        QVERIFY(QFontInfo(before).family() != QStringLiteral("VL PGothic"));
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("VL PGothic"));
    }

    void aThemeChangeGivesTheApplicationTheDesktopsFont()
    {
        // Building the window sets the application's font and back, after which Qt no longer
        // renews it from the desktop on a theme change: the application does, for the error box,
        // as Qt tells the window of the change.
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QFont stale = desktop;
        stale.setFamilies({QStringLiteral("Noto Serif CJK JP")});
        QGuiApplication::setFont(stale);
        QEvent theme(QEvent::ThemeChange);
        QCoreApplication::sendEvent(form_->windowHandle(), &theme);
        QCOMPARE(QGuiApplication::font(), desktop);
    }

    void theWindowIsAFrameToAScreenReader()
    {
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form_);
        QCOMPARE(window->role(), QAccessible::Window);
    }

    void aLocaleChangeReadsTheDecimalSeparatorAgain()
    {
        QEvent change(QEvent::LocaleChange);
        {
            const TRegionalLocale german("de_DE.UTF-8", L"de-DE");
            QCoreApplication::sendEvent(application_, &change);
            Replay("1,5 * 3 =");
            QCOMPARE(Display()->text(), QStringLiteral("4,5"));
        }
        QCoreApplication::sendEvent(application_, &change);
        Replay("1.5 * 3 =");
        QCOMPARE(Display()->text(), QStringLiteral("4.5"));
    }
};

int main(int argc, char *argv[])
{
    return RunInApplication<TApplicationTest>(argc, argv);
}

#include "application_test.moc"
