// The real window on Qt's offscreen platform, at the density the test runs with (96 or 144
// dpi, Qt's own scaling off): layout, font, outer frame, focus and keys, scroll bars, and the
// key procedures run through real clicks.

#include "window/window_test.h"

#include "calc/errors.h"
#include "ui/accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// Where the controls sit, in the window's client area, at one density.
struct TLayout
{
    int font_pixels; // the window font's pixel size and text height
    QRect edit1, button1, button2, button3, button4, button5;
    QSize extent; // the controls' right and bottom edges
};

namespace
{

// The designed table at 96 dpi, with VL PGothic's text height of 12; at 144 dpi the font is
// 18 pixels high and every edge moves by 18/12, rounded half up. The field's height is its
// font's: 20 and 26.
const TLayout kLayout96{12,
                        QRect(168, 40, 121, 20),
                        QRect(104, 96, 75, 25),
                        QRect(208, 96, 75, 25),
                        QRect(296, 96, 75, 25),
                        QRect(392, 96, 75, 25),
                        QRect(352, 40, 75, 25),
                        QSize(467, 121)};
const TLayout kLayout144{18,
                         QRect(252, 60, 182, 26),
                         QRect(156, 144, 113, 38),
                         QRect(312, 144, 113, 38),
                         QRect(444, 144, 113, 38),
                         QRect(588, 144, 113, 38),
                         QRect(528, 60, 113, 38),
                         QSize(701, 182)};

const TLayout *LayoutForScreen()
{
    switch (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()))
    {
    case 96:
        return &kLayout96;
    case 144:
        return &kLayout144;
    default:
        return nullptr;
    }
}

QString FailureName(const std::exception_ptr &failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const calc::EConvertError &)
    {
        return QStringLiteral("EConvertError");
    }
    catch (const calc::EZeroDivide &)
    {
        return QStringLiteral("EZeroDivide");
    }
    catch (const calc::EInvalidOp &)
    {
        return QStringLiteral("EInvalidOp");
    }
    catch (const calc::EOverflow &)
    {
        return QStringLiteral("EOverflow");
    }
    catch (...)
    {
        return QStringLiteral("other");
    }
}

} // namespace

void TForm1Test::initTestCase()
{
    // As the application does before it builds the window.
    InstallAccessibleInterfaces();
}

void TForm1Test::init()
{
    layout_ = LayoutForScreen();
    QVERIFY2(layout_ != nullptr, "the tests know the layout at 96 and 144 dpi only");
    failures_.clear();
    form_ = std::make_unique<TForm1>(separator_, [this](std::exception_ptr failure)
                                     { failures_.push_back(std::move(failure)); });
}

void TForm1Test::cleanup()
{
    form_.reset();
}

void TForm1Test::ShowAndActivate()
{
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TForm1Test::Take(const QStringList &steps)
{
    for (const QString &step : steps)
    {
        if (QPushButton *button = Button(step))
        {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), button);
            continue;
        }
        QTest::mouseClick(Edit1(), Qt::LeftButton);
        QTest::keyClick(Edit1(), Qt::Key_A, Qt::ControlModifier);
        if (std::all_of(step.begin(), step.end(), [](QChar c) { return c.unicode() < 0x80; }))
        {
            QTest::keyClicks(Edit1(), step);
        }
        else
        {
            // What an input method hands over when the user commits Japanese text.
            QInputMethodEvent commit;
            commit.setCommitString(step);
            QApplication::sendEvent(Edit1(), &commit);
        }
    }
}

QWidget *TForm1Test::Control(const QString &name) const
{
    return form_->findChild<QWidget *>(name);
}

QLineEdit *TForm1Test::Edit1() const
{
    return form_->findChild<QLineEdit *>(QStringLiteral("Edit1"));
}

QPushButton *TForm1Test::Button(const QString &caption) const
{
    for (QPushButton *button : form_->findChildren<QPushButton *>())
    {
        if (button->text() == caption)
        {
            return button;
        }
    }
    return nullptr;
}

QScrollArea *TForm1Test::ScrollArea() const
{
    return form_->findChild<QScrollArea *>();
}

void TForm1Test::ConstructedHiddenThenShownAtItsOuterFrame()
{
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    ShowAndActivate();
    // Frame and caption included, whatever the frame's margins (this platform fakes some
    // unless told not to): the window's own position and size never scale.
    QTRY_COMPARE(form_->frameGeometry(), QRect(78, 193, 696, 480));
}

void TForm1Test::RestoredAfterStartingMaximisedAtItsOuterFrame()
{
    form_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTRY_VERIFY(form_->isMaximized());
    form_->showNormal();
    QTRY_COMPARE(form_->frameGeometry(), QRect(78, 193, 696, 480));
}

void TForm1Test::ControlGeometry_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const char *control, const char *caption, QRect geometry)
    {
        QTest::addRow("%s %s", control, caption) << QString(control) << QString(caption) << geometry;
    };
    const TLayout &l = *LayoutForScreen();
    row("Edit1", "", l.edit1);
    row("Button1", "+", l.button1);
    row("Button2", "-", l.button2);
    row("Button3", "*", l.button3);
    row("Button4", "/", l.button4);
    row("Button5", "=", l.button5);
}

void TForm1Test::ControlGeometry()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    ShowAndActivate();
    QWidget *widget = Control(control);
    QVERIFY(widget != nullptr);
    // In the client area of the window, before any scrolling.
    QCOMPARE(QRect(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size()), geometry);
    if (auto *button = qobject_cast<QPushButton *>(widget))
    {
        QCOMPARE(button->text(), caption);
    }
    else
    {
        QCOMPARE(qobject_cast<QLineEdit *>(widget)->text(), QString());
    }
    QCOMPARE(ScrollArea()->widget()->size(), layout_->extent);
}

void TForm1Test::Font()
{
    const QFont font = form_->font();
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("VL PGothic"));
    QCOMPARE(font.pixelSize(), layout_->font_pixels);
    QCOMPARE(QFontMetrics(font).height(), layout_->font_pixels);
    for (QWidget *control : ScrollArea()->widget()->findChildren<QWidget *>())
    {
        QCOMPARE(control->font(), font);
    }

    // Building a window leaves the application's font, which the error box shows, as it was.
    const QFont application = QApplication::font();
    TForm1 another(separator_, [](const std::exception_ptr &) {});
    QCOMPARE(QApplication::font(), application);
    QVERIFY(QFontInfo(application).family() != QStringLiteral("VL PGothic"));
}

void TForm1Test::CharactersMissingFromTheFaceComeFromAFallback()
{
    // A pasted text may hold any character; VL PGothic has no Hangul, so the font configuration's
    // fallback draws it, and nothing is drawn as the empty box of glyph 0.
    QTextLayout layout(QStringLiteral("1\uD55C"), Edit1()->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
    {
        faces << run.rawFont().familyName();
        QVERIFY(!run.glyphIndexes().contains(0));
    }
    QVERIFY2(faces.contains(QStringLiteral("VL PGothic")) && faces.size() == 2, qPrintable(faces.join(u',')));
}

void TForm1Test::FirstFocusIsTheEmptyDisplay()
{
    ShowAndActivate();
    QCOMPARE(QApplication::focusWidget(), Edit1());
    QCOMPARE(Edit1()->text(), QString());
    QVERIFY(!Edit1()->hasSelectedText());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(Edit1()->text(), QStringLiteral("12"));
}

void TForm1Test::FocusAndKeys_data()
{
    // From a control with the focus, one key; then where the focus is, which button clicked,
    // and the field's text, selection and caret (-1: not looked at). Before the key the field
    // holds "12" with the caret between the digits and nothing selected.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caret");
    const auto row = [](const char *name, const char *start, Qt::Key key, Qt::KeyboardModifiers modifiers,
                        const char *focus, const char *clicked, const char *text, const char *selected,
                        int caret)
    {
        QTest::newRow(name) << QString(start) << int(key) << int(modifiers) << QString(focus)
                            << QString(clicked) << QString(text) << QString(selected) << caret;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

    row("Tab in the field moves to +", "Edit1", Qt::Key_Tab, none, "Button1", "", "12", "", -1);
    row("Shift+Tab in the field wraps to =", "Edit1", Qt::Key_Tab, shift, "Button5", "", "12", "", -1);
    row("Tab on + moves to -", "Button1", Qt::Key_Tab, none, "Button2", "", "12", "", -1);
    row("Tab on = wraps to the field, selecting all", "Button5", Qt::Key_Tab, none, "Edit1", "", "12", "12",
        2);
    row("Shift+Tab on + moves to the field, selecting all", "Button1", Qt::Key_Tab, shift, "Edit1", "", "12",
        "12", 2);

    row("Right on + moves to -", "Button1", Qt::Key_Right, none, "Button2", "", "12", "", -1);
    row("Down on * moves to /", "Button3", Qt::Key_Down, none, "Button4", "", "12", "", -1);
    row("Left on - moves to +", "Button2", Qt::Key_Left, none, "Button1", "", "12", "", -1);
    row("Up on = moves to /", "Button5", Qt::Key_Up, none, "Button4", "", "12", "", -1);
    row("Right on = wraps to the field, selecting all", "Button5", Qt::Key_Right, none, "Edit1", "", "12",
        "12", 2);
    row("Left on + moves to the field, selecting all", "Button1", Qt::Key_Left, none, "Edit1", "", "12", "12",
        2);

    row("Right in the field moves the caret", "Edit1", Qt::Key_Right, none, "Edit1", "", "12", "", 2);
    row("Left in the field moves the caret", "Edit1", Qt::Key_Left, none, "Edit1", "", "12", "", 0);
    row("Down in the field moves the caret like Right", "Edit1", Qt::Key_Down, none, "Edit1", "", "12", "",
        2);
    row("Up in the field moves the caret like Left", "Edit1", Qt::Key_Up, none, "Edit1", "", "12", "", 0);
    row("Shift+Up in the field selects like Shift+Left", "Edit1", Qt::Key_Up, shift, "Edit1", "", "12", "1",
        0);

    row("Enter on = clicks =", "Button5", Qt::Key_Return, none, "Button5", "Button5", "12", "", -1);
    row("keypad Enter on + clicks +", "Button1", Qt::Key_Enter, Qt::KeypadModifier, "Button1", "Button1", "",
        "", -1);
    row("Space on - clicks -", "Button2", Qt::Key_Space, none, "Button2", "Button2", "", "", -1);
    row("Enter in the field presses nothing", "Edit1", Qt::Key_Return, none, "Edit1", "", "12", "", 1);
    row("Escape in the field presses nothing", "Edit1", Qt::Key_Escape, none, "Edit1", "", "12", "", 1);
    row("Escape on + does nothing", "Button1", Qt::Key_Escape, none, "Button1", "", "12", "", -1);
    row("a digit on + does nothing", "Button1", Qt::Key_5, none, "Button1", "", "12", "", -1);
    row("+ typed in the field is text", "Edit1", Qt::Key_Plus, none, "Edit1", "", "1+2", "", 2);
    row("Space typed in the field is text", "Edit1", Qt::Key_Space, none, "Edit1", "", "1 2", "", 2);
}

void TForm1Test::FocusAndKeys()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(QString, clicked);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(int, caret);
    ShowAndActivate();
    Edit1()->setText(QStringLiteral("12"));
    Control(start)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), Control(start));
    Edit1()->setCursorPosition(1);

    std::vector<std::unique_ptr<QSignalSpy>> clicks;
    const QList<QPushButton *> buttons = form_->findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
    {
        clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(QApplication::focusWidget(), Control(focus));
    for (qsizetype i = 0; i < buttons.size(); ++i)
    {
        QCOMPARE(clicks[i]->count(), buttons[i]->objectName() == clicked ? 1 : 0);
        // The focused button is drawn as the default one; with the focus in the field, none.
        QCOMPARE(buttons[i]->isDefault(), buttons[i]->objectName() == focus);
    }
    QCOMPARE(Edit1()->text(), text);
    QCOMPARE(Edit1()->selectedText(), selected);
    if (caret >= 0)
    {
        QCOMPARE(Edit1()->cursorPosition(), caret);
    }
}

void TForm1Test::ClickMovesTheFocusToTheButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text"); // the display after the click on 12
    for (const char *caption : {"+", "-", "*", "/"})
    {
        QTest::newRow(caption) << QString(caption) << QString();
    }
    QTest::newRow("=") << QStringLiteral("=") << QStringLiteral("12");
}

void TForm1Test::ClickMovesTheFocusToTheButton()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    ShowAndActivate();
    QTest::keyClicks(Edit1(), QStringLiteral("12"));
    QPushButton *button = Button(caption);
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(Edit1()->text(), text);
    QCOMPARE(QApplication::focusWidget(), button);
    QVERIFY(button->isDefault());
    // Nothing moves it back.
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), button);
}

void TForm1Test::ClickIntoTheFieldSelectsNothing()
{
    ShowAndActivate();
    Edit1()->setText(QStringLiteral("12"));
    Button(QStringLiteral("+"))->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(Edit1(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Edit1());
    QVERIFY(!Edit1()->hasSelectedText());
}

void TForm1Test::ScrollBars_data()
{
    // The client area's size against the controls' extent, and the bars that show.
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    const QSize extent = LayoutForScreen()->extent;
    QTest::newRow("as large as the controls") << extent << false << false;
    QTest::newRow("larger") << QSize(1000, 800) << false << false;
    QTest::newRow("one pixel narrower") << extent + QSize(-1, 100) << true << false;
    QTest::newRow("one pixel lower") << extent + QSize(100, -1) << false << true;
    QTest::newRow("400 wide") << QSize(400, extent.height() + 100) << true << false;
    QTest::newRow("400 x 100") << QSize(400, 100) << true << true;
}

void TForm1Test::ScrollBars()
{
    QFETCH(QSize, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    ShowAndActivate();
    QTRY_COMPARE(form_->frameGeometry().size(), QSize(696, 480));
    form_->resize(client);
    QTRY_COMPARE(ScrollArea()->horizontalScrollBar()->isVisible(), horizontal);
    QTRY_COMPARE(ScrollArea()->verticalScrollBar()->isVisible(), vertical);
    // Resizing moved and resized no control.
    QPushButton *divide = Button(QStringLiteral("/"));
    QCOMPARE(QRect(Edit1()->mapTo(form_.get(), QPoint(0, 0)), Edit1()->size()), layout_->edit1);
    QCOMPARE(QRect(divide->mapTo(form_.get(), QPoint(0, 0)), divide->size()), layout_->button4);
    // The scroll area is no stop in the focus chain and draws no frame.
    QCOMPARE(ScrollArea()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(ScrollArea()->frameWidth(), 0);
}

void TForm1Test::ControlsScrollWithTheBar()
{
    ShowAndActivate();
    QTRY_COMPARE(form_->frameGeometry().size(), QSize(696, 480));
    form_->resize(400, 300);
    QScrollBar *bar = ScrollArea()->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), layout_->extent.width() - 400);
    bar->setValue(bar->maximum());
    // Scrolled to its end, the right edge of "/" meets the window's right edge.
    QPushButton *divide = Button(QStringLiteral("/"));
    QCOMPARE(divide->mapTo(form_.get(), QPoint(divide->width(), 0)).x(), 400);
    QCOMPARE(Edit1()->mapTo(form_.get(), QPoint(0, 0)).x(), layout_->edit1.x() - bar->maximum());
}

void TForm1Test::KeysThroughClicks_data()
{
    // Steps as a person takes them: a caption clicks that button; anything else clicks into
    // the field, selects all and types it. Then the display and the failures reported.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QStringList>("failures");
    const auto row =
        [](const char *name, const QStringList &steps, const QString &display, const QStringList &failures)
    {
        QTest::newRow(name) << steps << display << failures;
    };
    row("12 + 5 = shows 17", {"12", "+", "5", "="}, "17", {});
    row("an operator key clears the display", {"12", "+"}, "", {});
    row("12 + 5 * 2 = completes from left to right", {"12", "+", "5", "*", "2", "="}, "34", {});
    row("12 + 5 = * 2 = goes on from the result", {"12", "+", "5", "=", "*", "2", "="}, "34", {});
    row("1 / 3 = shows 15 digits", {"1", "/", "3", "="}, "0.333333333333333", {});
    row("8 / 0 = shows the marker", {"8", "/", "0", "="}, "ERORR!", {});
    row("8 / 0.0 = reports a division by zero", {"8", "/", "0.0", "="}, "0.0", {"EZeroDivide"});
    row("abc + reports a conversion error and keeps the text", {"abc", "+"}, "abc", {"EConvertError"});
    row("markup is only text", {"<b>1</b>", "="}, "<b>1</b>", {"EConvertError"});
    row("full-width digits are kept as typed", {"１２", "="}, "１２", {"EConvertError"});
    row("after a failure the keys go on", {"abc", "+", "1", "+", "2", "="}, "3", {"EConvertError"});
}

void TForm1Test::KeysThroughClicks()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, display);
    QFETCH(QStringList, failures);
    ShowAndActivate();
    Take(steps);
    QCOMPARE(Edit1()->text(), display);
    QStringList reported;
    for (const std::exception_ptr &failure : failures_)
    {
        reported << FailureName(failure);
    }
    QCOMPARE(reported, failures);
}

void TForm1Test::TextsOfTheKeysShowTheirStart_data()
{
    // Steps, the text that they leave in the display, and whether it is longer than the field
    // shows (so that its end alone would be in view).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("longer");
    QTest::newRow("-2 / 3 = keeps its minus sign in view")
        << QStringList{"-2", "/", "3", "="} << QStringLiteral("-0.666666666666667") << true;
    QTest::newRow("a small negative result, sign and digits")
        << QStringList{"-3.74111481855576e-101", "="} << QStringLiteral("-3.74111481855576E-101") << true;
    QTest::newRow("a short result") << QStringList{"12", "+", "5", "="} << QStringLiteral("17") << false;
    QTest::newRow("the marker") << QStringList{"8", "/", "0", "="} << QStringLiteral("ERORR!") << false;
    QTest::newRow("the cleared field") << QStringList{"-0.666666666666667", "+"} << QString() << false;
}

void TForm1Test::TextsOfTheKeysShowTheirStart()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, display);
    QFETCH(bool, longer);
    ShowAndActivate();
    Take(steps);
    QCOMPARE(Edit1()->text(), display);

    // What a person sees of the field, pixel for pixel, against a field of the same font and
    // size that shows the same text from its start (and, for a long text, from its end).
    const auto seen = [this](const QString &text, int caret)
    {
        QLineEdit same(Edit1()->parentWidget());
        same.resize(Edit1()->size());
        same.setText(text);
        same.setCursorPosition(caret);
        return same.grab().toImage();
    };
    const QImage shown = Edit1()->grab().toImage();
    QCOMPARE(shown, seen(display, 0));
    QCOMPARE(shown != seen(display, int(display.size())), longer);
}

void TForm1Test::PastedLineThenKeys()
{
    // "0.5" copied from a terminal, pasted, then + 1 =.
    ShowAndActivate();
    QGuiApplication::clipboard()->setText(QStringLiteral("0.5\n"));
    QTest::keyClick(Edit1(), Qt::Key_V, Qt::ControlModifier);
    Take({"+", "1", "="});
    QCOMPARE(Edit1()->text(), QStringLiteral("1.5"));
    QVERIFY(failures_.empty());
}

void TForm1Test::DestroyedWithTheFocusInTheField()
{
    // Closed at once after the show, as the program can be: the window's activation, told
    // afterwards, gives the hidden field the focus, which it loses only as it is destroyed, after
    // it has stopped being a QLineEdit. What watches it must ask it nothing then (the sanitizers'
    // build checks the object of every call).
    form_->show();
    QVERIFY(form_->close());
    QTRY_COMPARE(QApplication::focusWidget(), Edit1());
    form_.reset();
    QVERIFY(failures_.empty());
}

void TForm1Test::WhatAScreenReaderIsTold_data()
{
    // Each control's role and name through Qt's accessibility, in the sources' English (no
    // translator is installed here): the words a person says for each caption.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const auto row = [](const char *control, QAccessible::Role role, const char *name)
    {
        QTest::newRow(control) << QString(control) << int(role) << QString(name);
    };
    row("Edit1", QAccessible::EditableText, "display");
    row("Button1", QAccessible::Button, "plus");
    row("Button2", QAccessible::Button, "minus");
    row("Button3", QAccessible::Button, "times");
    row("Button4", QAccessible::Button, "divided by");
    row("Button5", QAccessible::Button, "equals");
}

void TForm1Test::WhatAScreenReaderIsTold()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    ShowAndActivate();
    // The window is a frame (a window of its own), not a client area within one.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form_.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Form1"));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(Control(control));
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    // A key controls the display, and nothing else; the display controls nothing.
    QList<QAccessibleInterface *> controlled;
    for (const auto &[target, relation] : accessible->relations(QAccessible::Controlled))
    {
        controlled << target;
    }
    QAccessibleInterface *display = QAccessible::queryAccessibleInterface(Edit1());
    QCOMPARE(controlled, role == QAccessible::Button ? QList<QAccessibleInterface *>{display}
                                                     : QList<QAccessibleInterface *>{});
}

void TForm1Test::ClosingEndsWithoutAQuestion()
{
    // The close is granted at once and leaves no window open, so the application's loop ends
    // (the end-to-end test sees the program exit).
    ShowAndActivate();
    QTest::keyClicks(Edit1(), QStringLiteral("12"));
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); }));
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
}

QTEST_MAIN(TForm1Test)
