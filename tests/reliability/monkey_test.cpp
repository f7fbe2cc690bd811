// The real window under a long run of random input: typed and pasted texts (garbage,
// control characters, full-width digits, texts up to the field's length limit), clicks on
// the buttons and into the field, and the navigation and editing keys, in any order.
//
// The error report records each failure and checks its class instead of opening a box, so
// that tens of thousands of events run in seconds; the real box is tested elsewhere. After
// every event the calculator's numbers are finite and PendingOp is one of the five codes;
// after every failed key the state is what the key's failure keeps. At the end the window
// still computes 12 + 5 = 17.

#include "reliability/monkey_test.h"

#include "calc/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <bit>
#include <cmath>
#include <random>

namespace
{

// The number of events; SHISOKU_MONKEY_EVENTS and SHISOKU_MONKEY_SEED change the run.
constexpr int kEvents = 30000;
constexpr unsigned kSeed = 20261218;

int EnvironmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Random characters that no installed font covers make the text shaper warn, once per
// character: thousands of lines that say nothing about the calculator.
QtMessageHandler test_handler = nullptr;
void DropShaperWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("OpenType support missing")))
    {
        return;
    }
    test_handler(type, context, message);
}

} // namespace

void MonkeyTest::initTestCase()
{
    test_handler = qInstallMessageHandler(DropShaperWarnings);
}

void MonkeyTest::init()
{
    form_ =
        std::make_unique<TForm1>(separator_, [this](const std::exception_ptr &failure) { Report(failure); });
    edit_ = form_->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QVERIFY(edit_ != nullptr);
    for (int k = 0; k < 5; ++k)
    {
        buttons_[static_cast<std::size_t>(k)] =
            form_->findChild<QPushButton *>(QStringLiteral("Button%1").arg(k + 1));
        QVERIFY(buttons_[static_cast<std::size_t>(k)] != nullptr);
    }
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void MonkeyTest::cleanup()
{
    form_.reset();
}

void MonkeyTest::Report(const std::exception_ptr &failure)
{
    ++reports_;
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const calc::EConvertError &)
    {
        last_failure_ = TFailure::fConvert;
    }
    catch (const calc::EMathError &)
    {
        last_failure_ = TFailure::fMath;
    }
    catch (...)
    {
        last_failure_ = TFailure::fOther;
    }
    ++counts_.at(static_cast<std::size_t>(last_failure_));
}

QWidget *MonkeyTest::Focused() const
{
    QWidget *focused = QApplication::focusWidget();
    return focused != nullptr ? focused : edit_;
}

QString MonkeyTest::RandomText()
{
    static const std::array<QString, 24> kPieces = {
        QStringLiteral("12"),      QStringLiteral("0"),          QStringLiteral("0.0"),
        QStringLiteral("-"),       QStringLiteral("."),          QStringLiteral(","),
        QStringLiteral("1e308"),   QStringLiteral("1e400"),      QStringLiteral("e"),
        QStringLiteral(" "),       QStringLiteral("ERORR!"),     QStringLiteral("abc"),
        QStringLiteral("１２"),    QStringLiteral("５．５"),     QStringLiteral("\t"),
        QStringLiteral("\n"),      QStringLiteral("\r\n3"),      QString(QChar(0)),
        QStringLiteral("\x1b"),    QStringLiteral("<b>1</b>"),   QStringLiteral("%s%n"),
        QStringLiteral("\u202e9"), QStringLiteral("\U0001F600"), QStringLiteral("1e-320")};
    QString text;
    const int pieces = std::uniform_int_distribution<int>(1, 4)(random_);
    for (int k = 0; k < pieces; ++k)
    {
        if (random_() % 3 == 0)
        {
            // A random UTF-16 unit now and then: lone surrogates and unassigned ones too.
            text += QChar(static_cast<char16_t>(random_() % 0x10000));
        }
        else
        {
            text += kPieces[random_() % kPieces.size()];
        }
    }
    return text;
}

void MonkeyTest::TypeText(QWidget *target, const QString &text)
{
    for (const QChar c : text)
    {
        const char16_t u = c.unicode();
        const Qt::Key key = u >= '0' && u <= '9' ? static_cast<Qt::Key>(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

void MonkeyTest::OneEvent()
{
    static const std::array<Qt::Key, 14> kKeys = {
        Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,
        Qt::Key_Down,      Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape,
        Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Home,  Qt::Key_End};
    const unsigned kind = random_() % 100;
    if (kind < 25)
    {
        TypeText(Focused(), RandomText());
    }
    else if (kind < 45)
    {
        QTest::mouseClick(buttons_[random_() % buttons_.size()], Qt::LeftButton);
    }
    else if (kind < 52)
    {
        QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier,
                          QPoint(static_cast<int>(random_() % edit_->width()), edit_->height() / 2));
    }
    else if (kind < 85)
    {
        QTest::keyClick(Focused(), kKeys[random_() % kKeys.size()]);
    }
    else if (kind < 95)
    {
        QGuiApplication::clipboard()->setText(RandomText());
        QTest::keySequence(Focused(), QKeySequence::Paste);
    }
    else if (kind < 98)
    {
        static const std::array<QKeySequence::StandardKey, 5> kEditing = {
            QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
            QKeySequence::Copy};
        QTest::keySequence(Focused(), kEditing[random_() % kEditing.size()]);
    }
    else if (kind < 99)
    {
        // A long paste, up to and past the field's length limit.
        const auto length = static_cast<qsizetype>(random_() % 40000);
        QGuiApplication::clipboard()->setText(QString(length, QChar(u"0123456789e.-x "[random_() % 15])));
        QTest::keySequence(Focused(), QKeySequence::Paste);
    }
    else
    {
        decimal_point_ = random_() % 2 == 0 ? "." : ",";
        separator_.Read();
    }
}

void MonkeyTest::randomEvents()
{
    const int events = EnvironmentNumber("SHISOKU_MONKEY_EVENTS", kEvents);
    random_.seed(static_cast<unsigned>(EnvironmentNumber("SHISOKU_MONKEY_SEED", kSeed)));
    for (int event = 0; event < events; ++event)
    {
        const calculator::TCalculatorState before = form_->CalculatorState();
        const QString text_before = edit_->text();
        const int reports_before = reports_;
        OneEvent();

        const calculator::TCalculatorState &after = form_->CalculatorState();
        QVERIFY2(std::isfinite(after.Operand) && std::isfinite(after.Accumulator),
                 qPrintable(QString::number(event)));
        QVERIFY2(after.PendingOp >= calc::opNone && after.PendingOp <= calc::opDivide,
                 qPrintable(QString::number(event)));
        QVERIFY(edit_->text().size() <= edit_->maxLength());
        QVERIFY2(reports_ - reports_before <= 1, "at most one key per event");
        if (reports_ != reports_before)
        {
            QVERIFY2(last_failure_ != TFailure::fOther,
                     "a key fails only with a conversion or arithmetic error");
            const QString normalised = text_before.isEmpty() || text_before == QStringLiteral("ERORR!")
                                           ? QStringLiteral("0")
                                           : text_before;
            QCOMPARE(edit_->text(), normalised);
            QCOMPARE(after.PendingOp, before.PendingOp);
            QVERIFY(SameBits(after.Accumulator, before.Accumulator));
            if (last_failure_ == TFailure::fConvert)
            {
                QVERIFY(SameBits(after.Operand, before.Operand));
            }
        }
    }
    qInfo("%d events, %d conversion errors and %d arithmetic errors reported", events,
          counts_.at(static_cast<std::size_t>(TFailure::fConvert)),
          counts_.at(static_cast<std::size_t>(TFailure::fMath)));

    // Start afresh with an empty display, then 12 + 5 = 17.
    edit_->clear();
    QTest::mouseClick(buttons_[4], Qt::LeftButton);
    QTest::mouseClick(edit_, Qt::LeftButton);
    QTest::keySequence(edit_, QKeySequence::SelectAll);
    QTest::keyClicks(edit_, QStringLiteral("12"));
    QTest::mouseClick(buttons_[0], Qt::LeftButton);
    QTest::mouseClick(edit_, Qt::LeftButton);
    QTest::keyClicks(edit_, QStringLiteral("5"));
    QTest::mouseClick(buttons_[4], Qt::LeftButton);
    QCOMPARE(edit_->text(), QStringLiteral("17"));
}

QTEST_MAIN(MonkeyTest)
