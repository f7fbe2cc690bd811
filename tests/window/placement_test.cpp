// The placement room on a screen of 1024 x 768 at 96 dpi (offscreen, whose windows have frames of
// 2 pixels all round): a dialog's frame centred over its owner's, and kept within the room that
// the screen's edges leave, 32 pixels in from them; the arithmetic of a density's scaling.

#include "ui/placement.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

class TPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void mulDivRoundsHalfUp_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("result");
        QTest::newRow("12 at 144 dpi") << 12 << 144 << 96 << 18;
        QTest::newRow("7 at 120 dpi, 8.75") << 7 << 120 << 96 << 9;
        QTest::newRow("half, up") << 5 << 1 << 2 << 3;
        QTest::newRow("just below half, down") << 5 << 99 << 200 << 2;
        QTest::newRow("no overflow of int") << 696 << 2000000000 << 1000000000 << 1392;
    }

    void mulDivRoundsHalfUp()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, result);
        QCOMPARE(placement::MulDiv(a, b, c), result);
    }

    void movedIntoTheRoom_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("moved");
        QTest::newRow("inside: stays") << QRect(100, 100, 300, 200) << QRect(100, 100, 300, 200);
        QTest::newRow("off the left and the top") << QRect(-50, 10, 300, 200) << QRect(32, 32, 300, 200);
        QTest::newRow("off the right and the bottom")
            << QRect(900, 700, 300, 200) << QRect(692, 536, 300, 200);
        QTest::newRow("wider and higher: its top left in the room")
            << QRect(-10, -10, 1200, 900) << QRect(32, 32, 1200, 900);
    }

    void movedIntoTheRoom()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, moved);
        QCOMPARE(placement::MovedInto(rect, QRect(32, 32, 960, 704)), moved);
    }

    // A dialog with a client area of 281 x 100 over an owner of 400 x 300: with their frames of
    // 2 pixels, 285 x 104 over 404 x 304: the dialog's centre pixel (142,51 from its top left) on
    // the owner's (202,151).
    void aDialogGoesOverItsOwnerWithinTheRoom_data()
    {
        QTest::addColumn<QPoint>("owner"); // the owner's frame's top left
        QTest::addColumn<QRect>("dialog"); // the dialog's frame
        QTest::newRow("in the middle: centred") << QPoint(300, 200) << QRect(359, 300, 285, 104);
        // Moved in as little as it can: its right edge 32 pixels from the screen's.
        QTest::newRow("near the right edge") << QPoint(700, 500) << QRect(707, 600, 285, 104);
        QTest::newRow("off the top left") << QPoint(-300, -250) << QRect(32, 32, 285, 104);
    }

    void aDialogGoesOverItsOwnerWithinTheRoom()
    {
        QFETCH(QPoint, owner);
        QFETCH(QRect, dialog);
        QWidget window;
        window.resize(400, 300);
        window.move(owner);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!window.windowHandle()->frameMargins().isNull());
        QDialog box(&window);
        const QRect client = placement::DialogGeometry(box, QSize(281, 100));
        QCOMPARE(client.size(), QSize(281, 100));
        QCOMPARE(client.marginsAdded(window.windowHandle()->frameMargins()), dialog);
        QCOMPARE(placement::DialogRoom(box, placement::TRoomFor::Screen), QRect(0, 0, 1024, 768));
        QCOMPARE(placement::DialogRoom(box, placement::TRoomFor::Outer), QRect(32, 32, 960, 704));
        QCOMPARE(placement::DialogRoom(box, placement::TRoomFor::Client),
                 QRect(32, 32, 960, 704).marginsRemoved(window.windowHandle()->frameMargins()));
    }
};

QTEST_MAIN(TPlacementTest)

#include "placement_test.moc"
