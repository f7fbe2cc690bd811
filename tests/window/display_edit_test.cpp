// The display field on its own, in a window of its own on Qt's offscreen platform: what comes into
// it from outside keeps its first line, whichever way it comes, and a paste of a text without a
// line break is QLineEdit's own, one step of undo.

#include "ui/display_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <memory>

class TDisplayEditTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void PasteKeepsTheFirstLine_data();
    void PasteKeepsTheFirstLine();
    void PasteOfOneLineIsOneStepOfUndo_data();
    void PasteOfOneLineIsOneStepOfUndo();
    void DropKeepsTheFirstLine_data();
    void DropKeepsTheFirstLine();

private:
    // Pastes the clipboard into the field in one of the ways a person does: "Ctrl+V",
    // "Shift+Insert" or "the context menu's Paste".
    void Paste(const QString &way);

    std::unique_ptr<QWidget> window_;
    TDisplayEdit *field_ = nullptr;
};

void TDisplayEditTest::init()
{
    window_ = std::make_unique<QWidget>();
    window_->resize(200, 50);
    field_ = new TDisplayEdit(window_.get());
    field_->setGeometry(10, 10, 121, 20);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), field_);
}

void TDisplayEditTest::cleanup()
{
    window_.reset();
}

void TDisplayEditTest::Paste(const QString &way)
{
    if (way == QStringLiteral("Ctrl+V"))
    {
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    }
    else if (way == QStringLiteral("Shift+Insert"))
    {
        QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier);
    }
    else
    {
        // The menu of the Menu key, as the field shows it; its Paste chosen.
        const QPoint middle = field_->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, field_->mapToGlobal(middle));
        QApplication::sendEvent(field_, &request);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QList<QAction *> actions = menu->actions();
        const auto isPaste = [](const QAction *action)
        {
            return action->text().startsWith(QStringLiteral("&Paste"));
        };
        const auto paste = std::find_if(actions.begin(), actions.end(), isPaste);
        QVERIFY(paste != actions.end());
        QVERIFY((*paste)->isEnabled());
        (*paste)->trigger();
        menu->close();
    }
}

void TDisplayEditTest::PasteKeepsTheFirstLine_data()
{
    // The field holds "12" with the caret between the digits, or all of it selected; a text comes
    // in one way or another. Pasted, it keeps what comes before its first line break; typed
    // through the input method, all of it.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("field");
    struct TCase
    {
        const char *name;
        QString text;
        bool select_all;
        QString pasted;
    };
    const TCase cases[] = {
        {"a line from a terminal", QStringLiteral("0.5\n"), false, QStringLiteral("10.52")},
        {"CRLF", QStringLiteral("1\r\n2"), false, QStringLiteral("112")},
        {"CR", QStringLiteral("3\r4"), false, QStringLiteral("132")},
        {"nothing before the break", QStringLiteral("\n5"), false, QStringLiteral("12")},
        {"nothing before the break, over a selection", QStringLiteral("\n5"), true, QString()},
        {"a line over a selection", QStringLiteral("0.5\n"), true, QStringLiteral("0.5")},
        {"no line break", QStringLiteral("0.5"), false, QStringLiteral("10.52")},
    };
    for (const char *way : {"Ctrl+V", "Shift+Insert", "the context menu's Paste"})
    {
        for (const TCase &c : cases)
        {
            QTest::addRow("%s, %s", way, c.name) << QString(way) << c.text << c.select_all << c.pasted;
        }
    }
    QTest::newRow("typed through the input method, all of it")
        << QStringLiteral("input method") << QStringLiteral("0.5\n") << false << QStringLiteral("10.5\n2");
}

void TDisplayEditTest::PasteKeepsTheFirstLine()
{
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, field);
    field_->setText(QStringLiteral("12"));
    field_->setCursorPosition(1);
    if (selectAll)
    {
        field_->selectAll();
    }
    QGuiApplication::clipboard()->setText(text);

    if (way == QStringLiteral("input method"))
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field_, &commit);
    }
    else
    {
        Paste(way);
    }
    QCOMPARE(field_->text(), field);
    QCOMPARE(QApplication::focusWidget(), field_);
}

void TDisplayEditTest::PasteOfOneLineIsOneStepOfUndo_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"Ctrl+V", "Shift+Insert", "the context menu's Paste"})
    {
        QTest::newRow(way) << QString(way);
    }
}

void TDisplayEditTest::PasteOfOneLineIsOneStepOfUndo()
{
    // Typed "12", then "0.5" pasted: one undo takes back the paste alone, the typing stays.
    QFETCH(QString, way);
    QTest::keyClicks(field_, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("0.5"));
    Paste(way);
    QCOMPARE(field_->text(), QStringLiteral("120.5"));
    QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field_->text(), QStringLiteral("12"));
}

void TDisplayEditTest::DropKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("a line from a terminal") << QStringLiteral("0.5\n") << QStringLiteral("0.5");
    QTest::newRow("CRLF") << QStringLiteral("1\r\n2") << QStringLiteral("1");
    QTest::newRow("nothing before the break") << QStringLiteral("\n5") << QString();
    QTest::newRow("no line break") << QStringLiteral("2.5") << QStringLiteral("2.5");
}

void TDisplayEditTest::DropKeepsTheFirstLine()
{
    // A text dragged from another program and dropped onto the empty field.
    QFETCH(QString, text);
    QFETCH(QString, field);
    QMimeData data;
    data.setText(text);
    const QPoint middle = field_->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &drop);
    QCOMPARE(field_->text(), field);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
}

QTEST_MAIN(TDisplayEditTest)

#include "display_edit_test.moc"
