// The real error box of the real window on a screen of 1024 x 768 (offscreen, once at 96 and
// once at 192 dpi): whatever the message, the box's frame lies within the screen, its OK button
// is inside it, visible and focused, the whole message can be read to its end, and a click on OK
// closes it; the calculator works on.

#include "app/application.h"
#include "app/error_box.h"
#include "support/application_fixture.h"
#include "support/application_main.h"
#include "support/error_box_watch.h"
#include "ui/Unit1.h"

#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace
{

// QLineEdit's default maximum length, which the window keeps.
constexpr int kLimit = 32767;

// What the user saw of the box, looked at while it was up.
struct TBoxSeen
{
    bool shown = false;
    bool frame_on_screen = false;
    bool ok_inside_and_visible = false;
    bool ok_focused = false;
    bool owned_by_the_window = false;
    bool modal = false;
    int icon_height = 0;
    QString shown_text; // the text of the label or the text area, whichever is visible
    bool in_text_area = false;
    bool scrolls = false;
    bool end_in_view = false; // after scrolling to the end, the last character is in view
    bool scrolls_sideways = false;
    QString copied;
    bool area_copies_the_box = true;
    bool area_copies_its_selection = true;
};

} // namespace

class TErrorBoxTest : public support::TApplicationFixture
{
    Q_OBJECT

private:
    // Runs `action`; the first error box that comes up is looked at, then closed by a click on OK.
    TBoxSeen WithTheBoxLookedAt(const std::function<void()> &action);
    void Look(TErrorBox *box, TBoxSeen &seen);

private slots:
    void theBoxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("in_text_area");
        QTest::addColumn<bool>("scrolls");

        QString words;
        while (words.size() < kLimit)
        {
            words += QStringLiteral("abcdefg ");
        }
        words.truncate(kLimit);
        QTest::newRow("32767 characters with blanks") << words << true << true;
        QTest::newRow("32767 characters without blanks") << QString(kLimit, u'x') << true << true;
        // A word longer than a line, but a few lines in all: wrapped inside the word, no scrolling.
        QTest::newRow("a word of 300 characters") << QString(300, u'y') << true << false;
        QTest::newRow("short") << QStringLiteral("abc") << false << false;
    }

    void theBoxFitsTheScreen()
    {
        QFETCH(QString, typed);
        QFETCH(bool, in_text_area);
        QFETCH(bool, scrolls);

        Display()->setText(typed);
        QCOMPARE(Display()->text(), typed);
        const QString message = u'\'' + typed + QStringLiteral("' は浮動小数点数ではありません.");
        const TBoxSeen seen = WithTheBoxLookedAt([&] { Button(5)->click(); });

        QVERIFY2(seen.shown, "an error box came up");
        QVERIFY2(seen.frame_on_screen, "the box's frame lies within the screen");
        QVERIFY2(seen.ok_inside_and_visible, "OK lies inside the box, not covered");
        QVERIFY2(seen.ok_focused, "OK has the focus");
        QVERIFY2(seen.owned_by_the_window, "the box is a dialog of the calculator's window");
        QVERIFY2(seen.modal, "the box is modal");
        QCOMPARE(seen.shown_text, message);
        QCOMPARE(seen.in_text_area, in_text_area);
        QCOMPARE(seen.scrolls, scrolls);
        QVERIFY2(seen.end_in_view, "the message can be read to its end");
        QVERIFY2(!seen.scrolls_sideways, "the message is wrapped, nothing hidden to the side");
        // Ctrl+C with OK focused copies the whole box, the whole message in it.
        const QString rule = QStringLiteral("---------------------------\n");
        QCOMPARE(seen.copied, rule + application_->Title() + u'\n' + rule + message + u'\n' + rule +
                                  QStringLiteral("OK   \n") + rule);

        QVERIFY(seen.area_copies_the_box);
        QVERIFY(seen.area_copies_its_selection);

        // The stop icon follows the density: 32 pixels at 96 dpi, 64 at 192.
        const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
        QCOMPARE(seen.icon_height, 32 * dpi / 96);

        // OK closed the box; the calculator works on.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), form_);
        Display()->setText(QStringLiteral("12"));
        Button(1)->click();
        Display()->setText(QStringLiteral("5"));
        Button(5)->click();
        QCOMPARE(Display()->text(), QStringLiteral("17"));
    }

    // The window system can report a size of the box's window that it had before the box asked
    // for its own: a window manager answers a request that it does not grant yet with the window's
    // geometry, and the window was made at QWidget's default 100 x 30. A short message stays in
    // its label, and the box keeps its size, once the window system gives it the size it asked.
    void aSizeReportedFromBeforeChangesNothing()
    {
        Display()->setText(QStringLiteral("abc"));
        QSize asked;
        bool in_text_area = true;
        QSize after;
        support::WatchErrorBoxes([&] { Button(5)->click(); },
                                 [&](TErrorBox &box)
                                 {
                                     if (!asked.isEmpty() || QApplication::activeWindow() != &box)
                                     {
                                         return;
                                     }
                                     asked = box.size();
                                     box.windowHandle()->resize(100, 30);
                                     QCoreApplication::processEvents();
                                     // Meanwhile, the box lays itself out again.
                                     box.layout()->invalidate();
                                     QCoreApplication::processEvents();
                                     box.windowHandle()->resize(asked);
                                     QCoreApplication::processEvents();
                                     in_text_area = box.findChild<QTextEdit *>() != nullptr;
                                     after = box.size();
                                     box.OkButton()->click();
                                 });
        QVERIFY2(!asked.isEmpty(), "an error box came up");
        QVERIFY2(!in_text_area, "the short message stays in the box's label");
        QCOMPARE(after, asked);
    }
};

TBoxSeen TErrorBoxTest::WithTheBoxLookedAt(const std::function<void()> &action)
{
    TBoxSeen seen;
    support::WatchErrorBoxes(action,
                             [&](TErrorBox &box)
                             {
                                 if (seen.shown || QApplication::activeWindow() != &box)
                                 {
                                     return;
                                 }
                                 seen.shown = true;
                                 Look(&box, seen);
                                 QAbstractButton *ok = box.OkButton();
                                 QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {},
                                                   ok->mapTo(&box, ok->rect().center()));
                             });
    return seen;
}

void TErrorBoxTest::Look(TErrorBox *box, TBoxSeen &seen)
{
    seen.frame_on_screen = box->screen()->availableGeometry().contains(box->frameGeometry());
    QAbstractButton *ok = box->OkButton();
    const QRect ok_rect(ok->mapTo(box, QPoint(0, 0)), ok->size());
    seen.ok_inside_and_visible =
        ok->isVisible() && box->rect().contains(ok_rect) && box->childAt(ok_rect.center()) == ok;
    seen.ok_focused = ok->hasFocus();
    seen.owned_by_the_window = box->windowHandle()->transientParent() == form_->windowHandle();
    seen.modal = box->isModal();
    seen.icon_height = box->findChild<QLabel *>(QStringLiteral("ErrorIcon"))->pixmap().height();

    QGuiApplication::clipboard()->clear();
    QTest::keySequence(box->focusWidget(), QKeySequence::Copy);
    seen.copied = QGuiApplication::clipboard()->text();

    if (auto *area = box->findChild<QTextEdit *>(); area != nullptr && area->isVisible())
    {
        seen.in_text_area = true;
        seen.shown_text = area->toPlainText();
        QScrollBar *bar = area->verticalScrollBar();
        // The bar scrolls the laid-out document past the viewport, no further: a range left from
        // an earlier layout would scroll past the message's end. (The area learns the document's
        // size from a timer of the text layout's.)
        QTRY_COMPARE(bar->maximum(),
                     std::max(0, qCeil(area->document()->size().height()) - area->viewport()->height()));
        seen.scrolls = bar->maximum() > 0;
        bar->setValue(bar->maximum());
        QTextCursor end(area->document());
        end.movePosition(QTextCursor::End);
        seen.end_in_view = area->viewport()->rect().contains(area->cursorRect(end)) &&
                           box->rect().contains(QRect(area->mapTo(box, QPoint(0, 0)), area->size()));
        seen.scrolls_sideways = area->horizontalScrollBar()->maximum() > 0;

        // In the text area, Ctrl+C copies the whole box while nothing is selected there, and
        // what is selected once something is.
        area->setFocus();
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(area, QKeySequence::Copy);
        seen.area_copies_the_box = QGuiApplication::clipboard()->text() == seen.copied;
        QTest::keySequence(area, QKeySequence::SelectAll);
        QTest::keySequence(area, QKeySequence::Copy);
        seen.area_copies_its_selection = QGuiApplication::clipboard()->text() == seen.shown_text;
        ok->setFocus();
        return;
    }
    const auto *label = box->findChild<QLabel *>(QStringLiteral("ErrorMessage"));
    seen.shown_text = label->text();
    seen.end_in_view =
        label->isVisible() && box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
}

int main(int argc, char *argv[])
{
    return RunInApplication<TErrorBoxTest>(argc, argv);
}

#include "error_box_test.moc"
