/*
 * Checks the texts a user gets outside the calculator's window proper: the error message with its
 * closing full stop, the application title taken from a path, and the line given when no display
 * can be opened. Except for the last test, each check passes plain values to a function and
 * compares the string that comes back. The tables feed value-parameterized suites, so a new case
 * is a new row, and the stream operators name the failing row. The last test starts child
 * processes, because the code it exercises ends the process it runs in.
 */
#include "calc/errors.h"
#include "environment/display_watch.h"
#include "environment/end_watch.h"
#include "reporttext/error_text.h"
#include "reporttext/title.h"
#include "support/conversion_message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <ostream>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace
{

struct TFullStopCase
{
    const char *message;
    const char *shown;
};

// GoogleTest prints a failing parameter through this operator. The quotes keep a trailing blank or
// an empty message visible.
std::ostream &operator<<(std::ostream &out, const TFullStopCase &c)
{
    return out << '"' << c.message << '"';
}

class FullStop : public testing::TestWithParam<TFullStopCase>
{
};

TEST_P(FullStop, IsAppendedAfterCharactersAboveTheFullStop)
{
    EXPECT_EQ(WithFullStop(GetParam().message), GetParam().shown);
}

// The last character decides, by its place in ASCII: '-' (0x2D) and '.' (0x2E) get nothing added,
// while '/' (0x2F) is the first that does. The Japanese row ends in UTF-8 bytes of 0x80 and above,
// which are negative where char is signed and must still count as above the full stop. An empty
// message stays empty.
constexpr TFullStopCase kFullStopCases[] = {
    {"ends.", "ends."},
    {"blank ", "blank "},
    {"(paren)", "(paren)"},
    {"comma,", "comma,"},
    {"hyphen-", "hyphen-"},
    {"bang!", "bang!"},
    {"digit 1", "digit 1."},
    {"slash/", "slash/."},
    {"letter", "letter."},
    {"浮動小数点数のオーバーフロー", "浮動小数点数のオーバーフロー."},
    {"", ""},
};
INSTANTIATE_TEST_SUITE_P(Endings, FullStop, testing::ValuesIn(kFullStopCases));

TEST(ReportedText, GivesEachErrorItsMessageWithTheFullStop)
{
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::EZeroDivide())), "0 による浮動小数点数除算.");
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::EInvalidOp())), "不正な浮動小数点数演算命令.");
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::EOverflow())), "浮動小数点数のオーバーフロー.");
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::EConvertError(support::ConversionMessage("1x ")))),
              support::ConversionMessage("1x ") + ".");
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::Exception("ends in a blank "))), "ends in a blank ");
}

// std::bad_alloc comes from the standard library, outside the calc family, yet must read the same
// as calc::EOutOfMemory. For an abort the result is an empty optional, not an empty string, so a
// caller has to test it before using the text.
TEST(ReportedText, ReportsExhaustedMemoryAsOutOfMemoryAndDropsAnAbort)
{
    EXPECT_EQ(ReportedText(std::make_exception_ptr(std::bad_alloc())), "メモリが足りません.");
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::EOutOfMemory())), "メモリが足りません.");
    EXPECT_EQ(ReportedText(std::make_exception_ptr(calc::EAbort("silent"))), std::nullopt);
}

struct TTitleCase
{
    const char *path;
    const char *title;
};

std::ostream &operator<<(std::ostream &out, const TTitleCase &c)
{
    return out << c.path;
}

class Title : public testing::TestWithParam<TTitleCase>
{
};

TEST_P(Title, IsTheFileNameCutAtItsFirstDotInLowerCaseAfterTheFirstCharacter)
{
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(GetParam().path)).toStdString(), GetParam().title);
}

// Traced for the first row: the part after the last slash is "MyCalc.Old.exe", the cut at its
// first dot leaves "MyCalc", and lower case after the first character gives "Mycalc". Dots in
// directory names do not count, and a name that begins with a dot leaves an empty title.
constexpr TTitleCase kTitleCases[] = {
    {"/opt/calc/MyCalc.Old.exe", "Mycalc"},
    {"/tmp/CALC.EXE", "Calc"},
    {"/usr/bin/shisoku", "shisoku"},
    {"/a.b/c.d.e.f", "c"},
    {"/home/u/.hidden", ""},
    {"/x/ÄRGER.bin", "Ärger"},
    {"/x/電卓ABC", "電卓abc"},
    {"relative/Name", "Name"},
    {"noslash", "noslash"},
};
INSTANTIATE_TEST_SUITE_P(Names, Title, testing::ValuesIn(kTitleCases));

// The limit counts UTF-8 bytes, not characters: 100 kana are 300 bytes, and 255 / 3 leaves 85 of
// them.
TEST(Title, IsCutToAtMost255BytesAtACharacterBoundary)
{
    const QString long_name = QString(300, u'A');
    EXPECT_EQ(ApplicationTitle(long_name).toUtf8().size(), 255);
    const QString kana = QString(100, QChar(0x30AB)); // three UTF-8 bytes each
    const QString title = ApplicationTitle(u'/' + kana);
    EXPECT_EQ(title.toUtf8().size(), 255);
    EXPECT_EQ(title, QString(85, QChar(0x30AB)));
}

struct TNoDisplayCase
{
    const char *platform; // QT_QPA_PLATFORM
    const char *x_display;
    const char *wayland_display;
    const char *line;
    const char *missing_plugin = ""; // the platform whose plugin Qt did not find
};

std::ostream &operator<<(std::ostream &out, const TNoDisplayCase &c)
{
    return out << "QT_QPA_PLATFORM=" << c.platform << " DISPLAY=" << c.x_display
               << " WAYLAND_DISPLAY=" << c.wayland_display;
}

class NoDisplay : public testing::TestWithParam<TNoDisplayCase>
{
};

TEST_P(NoDisplay, NamesTheDisplayTriedAndWhatToDo)
{
    EXPECT_EQ(NoDisplayMessage(GetParam().platform, GetParam().x_display, GetParam().wayland_display,
                               GetParam().missing_plugin),
              GetParam().line);
}

// A platform that is named wins over the variables: "xcb" reports the X display even with
// WAYLAND_DISPLAY set. "wayland" without a display name falls back to "wayland-0", and
// "eglfs:/dev/fb1" is reported without what follows the colon. A missing plugin changes the line
// only if it is the one for the platform being tried, so "nosuch" leaves the usual advice.
constexpr TNoDisplayCase kNoDisplayCases[] = {
    {"xcb", ":42", "", "shisoku: cannot open the X display \":42\"; start shisoku from a desktop session"},
    {"xcb", "host:1.0", "wayland-0",
     "shisoku: cannot open the X display \"host:1.0\"; start shisoku from a desktop session"},
    {"", ":3", "", "shisoku: cannot open the X display \":3\"; start shisoku from a desktop session"},
    {"", "", "", "shisoku: no display to open (DISPLAY is not set); start shisoku from a desktop session"},
    {"xcb", "", "", "shisoku: no display to open (DISPLAY is not set); start shisoku from a desktop session"},
    {"", "", "wayland-1",
     "shisoku: cannot open the Wayland display \"wayland-1\"; start shisoku from a desktop session"},
    {"wayland", "", "",
     "shisoku: cannot open the Wayland display \"wayland-0\"; start shisoku from a desktop session"},
    {"eglfs:/dev/fb1", "", "",
     "shisoku: cannot start on the platform \"eglfs\"; start shisoku from a desktop session"},
    // A Wayland session where Qt's Wayland plugin is not installed.
    {"", "", "wayland-1",
     "shisoku: cannot open the Wayland display \"wayland-1\" without Qt's Wayland plugin; install the "
     "package "
     "qt6-wayland",
     "wayland"},
    {"", "", "wayland-1",
     "shisoku: cannot open the Wayland display \"wayland-1\"; start shisoku from a desktop session",
     "nosuch"},
};
INSTANTIATE_TEST_SUITE_P(Environments, NoDisplay, testing::ValuesIn(kNoDisplayCases));

#if !defined(_WIN32)
// (Its test stops a hung process with POSIX signals, which Windows lacks; on Windows the watch is
// there and that is all: the teardown that it guards against is the Wayland plugin's.)
// A teardown that hangs, as Qt's Wayland plugin's can, ends at the limit with the program's status
// and one line on stderr; one that ends in time keeps its own status and says nothing.
TEST(EndWithin, EndsAHungTeardownWithTheStatusAndLeavesOneThatEndsAlone)
{
    // EXPECT_EXIT runs the block in a child process and matches its exit status and its stderr.
    // The alarm is set before the watch starts, so that it also covers a call to EndWithin that
    // never returns.
    EXPECT_EXIT(
        {
            alarm(10); // a watch that does not end it fails by the signal, not by hanging
            EndWithin(std::chrono::milliseconds(50), 3);
            for (;;)
            {
                // pause() returns once a signal has been handled, so the loop is what keeps the
                // process hanging.
                pause();
            }
        },
        testing::ExitedWithCode(3),
        "^shisoku: the toolkit did not end within 50 ms of the window's close; ending without it\n$");
    // The status passed to EndWithin is 3 and the process exits with 0, so a 0 here shows that the
    // watch did not replace it. EndWithin has to return while its limit still runs, or std::exit
    // would not be reached.
    EXPECT_EXIT(
        {
            EndWithin(std::chrono::seconds(60), 3);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}
#endif

} // namespace
