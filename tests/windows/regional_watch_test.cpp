// The watch on the desktop's settings change (app/environment, Windows): the message that Windows
// broadcasts when the regional settings change sets the thread's locale to the user's default and
// has the decimal separator read again, once for each time the message comes.
//
// Under Wine a running program does not see another program's change of the user's own settings
// (Wine reads each of them once per process), so the change is made here on the thread's locale:
// German (",") until the message, the user's own afterwards.

#include "environment/Regional.h"
#include "numtext/numtext.h"
#include "support/regional_locale.h"

#include <QCoreApplication>
#include <QTest>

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
        // The broadcast reaches each of Qt's windows; the thread's own queue takes the same path
        // to the filters of Qt's event dispatcher.
        QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_SETTINGCHANGE, 0, 0));
        QCoreApplication::processEvents();
        QCOMPARE(reads, 1);
        QCOMPARE(GetThreadLocale(), GetUserDefaultLCID());
        QCOMPARE(separator.Value(), numtext::SeparatorFor(RegionalDecimalPoint()));
    }

    void otherMessagesReadNothing()
    {
        int reads = 0;
        const TRegionalSettingsWatch watch([&] { ++reads; });
        QVERIFY(PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0));
        QCoreApplication::processEvents();
        QCOMPARE(reads, 0);
    }
};

QTEST_GUILESS_MAIN(TRegionalWatchTest)
#include "regional_watch_test.moc"
