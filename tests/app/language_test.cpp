// What a screen reader is told of the window and the error box, in the language that the
// session's variables give (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): run once for each session of
// tests/app/CMakeLists.txt, which names the language expected in SHISOKU_EXPECTED_LANGUAGE
// ("en" or "ja"). The calculator's own texts, its messages and its marker, are the same in all.

#include "app/application.h"
#include "app/error_box.h"
#include "reporttext/error_text.h"
#include "support/application_main.h"
#include "support/conversion_message.h"
#include "ui/Unit1.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <exception>
#include <map>
#include <string>
#include <vector>

namespace
{

// The accessible name and description of each control, and the error box's icon's name.
struct TTexts
{
    std::map<QString, std::pair<QString, QString>> controls;
    QString icon;
};

const std::map<QString, TTexts> kLanguages = {
    {QStringLiteral("en"),
     {{{QStringLiteral("Edit1"), {"display", "Where a number is typed in and the result is shown"}},
       {QStringLiteral("Button1"), {"plus", "Adds the next number to the number on the display"}},
       {QStringLiteral("Button2"), {"minus", "Subtracts the next number from the number on the display"}},
       {QStringLiteral("Button3"), {"times", "Multiplies the number on the display by the next number"}},
       {QStringLiteral("Button4"), {"divided by", "Divides the number on the display by the next number"}},
       {QStringLiteral("Button5"), {"equals", "Shows the result of the calculation"}}},
      QStringLiteral("Error")}},
    {QStringLiteral("ja"),
     {{{QStringLiteral("Edit1"), {"表示", "数値を入力し、結果を表示する欄"}},
       {QStringLiteral("Button1"), {"足す", "表示の数値に次の数値を足す"}},
       {QStringLiteral("Button2"), {"引く", "表示の数値から次の数値を引く"}},
       {QStringLiteral("Button3"), {"掛ける", "表示の数値に次の数値を掛ける"}},
       {QStringLiteral("Button4"), {"割る", "表示の数値を次の数値で割る"}},
       {QStringLiteral("Button5"), {"等号", "計算の結果を表示する"}}},
      QStringLiteral("エラー")}},
};

} // namespace

class TLanguageTest : public QObject
{
    Q_OBJECT

private:
    const QString language_ = qEnvironmentVariable("SHISOKU_EXPECTED_LANGUAGE");

private slots:
    void theControlsSpeakTheSessionsLanguage()
    {
        QVERIFY2(kLanguages.count(language_) == 1, "SHISOKU_EXPECTED_LANGUAGE names en or ja");
        const TTexts &expected = kLanguages.at(language_);
        const numtext::TDecimalSeparator separator([] { return std::string("."); });
        TForm1 form(separator, [](const std::exception_ptr &) {});
        for (const auto &[control, texts] : expected.controls)
        {
            QAccessibleInterface *accessible =
                QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(control));
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), texts.first);
            QCOMPARE(accessible->text(QAccessible::Description), texts.second);
        }
        // The captions and the title are no words of a language.
        QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("Button4"))->text(), QStringLiteral("/"));
    }

    void theErrorBoxSpeaksTheSessionsLanguageAndTheMessageStays()
    {
        const TTexts &expected = kLanguages.at(language_);
        // The messages are the calculator's own, and so is the marker.
        const numtext::TDecimalSeparator separator([] { return std::string("."); });
        std::vector<std::string> reported;
        TForm1 form(separator,
                    [&](const std::exception_ptr &failure) { reported.push_back(*ReportedText(failure)); });
        auto *display = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        const auto click = [&](int n)
        {
            form.findChild<QPushButton *>(QStringLiteral("Button%1").arg(n))->click();
        };
        display->setText(QStringLiteral("abc"));
        click(5);
        display->setText(QStringLiteral("1e400"));
        click(1);
        display->setText(QStringLiteral("8"));
        click(4);
        display->setText(QStringLiteral("0"));
        click(5);
        QCOMPARE(display->text(), QStringLiteral("ERORR!"));
        QCOMPARE(reported, (std::vector<std::string>{support::ConversionMessage("abc") + ".",
                                                     "浮動小数点数のオーバーフロー."}));

        // The box: its message as its description, its stop icon named in the session's language.
        const QString message = QString::fromStdString(reported.front());
        TErrorBox box(QStringLiteral("shisoku"), message);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(accessible->text(QAccessible::Description), message);
        QCOMPARE(box.Message(), message);
        const auto *icon = box.findChild<QLabel *>(QStringLiteral("ErrorIcon"));
        QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel *>(icon))->text(QAccessible::Name),
                 expected.icon);
    }
};

int main(int argc, char *argv[])
{
    return RunInApplication<TLanguageTest>(argc, argv);
}

#include "language_test.moc"
