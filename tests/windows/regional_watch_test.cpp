// The watch on the desktop's settings change (app/environment, Windows): the message that Windows
// broadcasts to the top-level windows when the regional settings change sets the thread's locale to
// the user's default and has the decimal separator read again, once for each time a window of the
// program gets it. Sent here to a window of the test's own (Qt's windows platform).
//
// Under Wine a running program does not see another program's change of the user's own settings
// (Wine reads each of them once per process), so the change is made here on the thread's locale:
// German (",") until the message, the user's own afterwards.

#include "environment/regional.h"
#include "numtext/numtext.h"
#include "support/regional_locale.h"

#include <QTest>
#include <QWindow>

#include <windows.h>

class TRegionalWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void theSettingsChangeTakesTheUsersLocaleAndReadsTheSeparatorAgain()
    {
        const TRegionalLocale german("de_DE.UTF-8", L"de-DE");
        numtext::TDecimalSeparator separator(RegionalDecimalPoint);
        QCOMPARE(separator.Value(), ',');

        int reads = 0;
        const TRegionalSettingsWatch watch(
            [&]
            {
                separator.Read();
                ++reads;
            });
        QCOMPARE(reads, 0);
        SendMessageW(Window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
        QCOMPARE(reads, 1);
        QCOMPARE(GetThreadLocale(), GetUserDefaultLCID());
        QCOMPARE(separator.Value(), numtext::SeparatorFor(RegionalDecimalPoint()));
    }

    void otherMessagesReadNothing()
    {
        int reads = 0;
        const TRegionalSettingsWatch watch([&] { ++reads; });
        SendMessageW(Window(), WM_DISPLAYCHANGE, 32, 0);
        QCOMPARE(reads, 0);
    }

private:
    // A top-level window of Qt's, made but not shown (a broadcast reaches hidden ones too).
    HWND Window()
    {
        window_.create();
        // Qt gives the handle as an integer.
        return reinterpret_cast<HWND>(window_.winId()); // NOLINT(performance-no-int-to-ptr)
    }

    QWindow window_;
};

QTEST_MAIN(TRegionalWatchTest)
#include "regional_watch_test.moc"
