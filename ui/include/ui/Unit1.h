#pragma once
// The calculator's window: the display field Edit1 (a TDisplayEdit, ui/display_edit.h), which is
// the calculator's display, and the five key buttons "+", "-", "*", "/", "=". Its layout is
// Unit1.ui; this class adds what a form file cannot hold (the font, the density scaling of the
// controls), has the placement room (ui/placement.h) keep its outer frame where it is designed,
// and runs each button's key procedure.

#include "calculator/calculator.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QScreen;
class TAnnouncement;
namespace Ui
{
class TForm1;
}

class TForm1 : public QWidget, private calculator::TDisplay
{
    Q_OBJECT

public:
    // Receives every failure of a key procedure; the window goes on working after it returns.
    // It must not throw: it is called from within a click, and nothing may leave a slot.
    using TErrorReport = std::function<void(std::exception_ptr)>;

    // Builds the window, hidden, with an empty display and the calculator idle. A plain show()
    // then puts the outer frame at its designed rectangle (placement::kDesignedFrame).
    TForm1(const numtext::TDecimalSeparator &separator, TErrorReport report, QWidget *parent = nullptr);
    ~TForm1() override;

    [[nodiscard]] const calculator::TCalculatorState &CalculatorState() const { return calculator_.State(); }

    // The window's font on `screen`: the designed face, or the first installed fallback for it,
    // 12 pixels high at 96 dpi and in proportion at other densities. The application makes it
    // its own font while it builds the window (TApplication::CreateForm).
    [[nodiscard]] static QFont FontFor(const QScreen &screen);

public slots:
    // The buttons' click handlers, each running its key of the calculator's engine. Sender is the
    // button; it is unused.
    void Button1Click(QObject *Sender = nullptr);
    void Button2Click(QObject *Sender = nullptr);
    void Button3Click(QObject *Sender = nullptr);
    void Button4Click(QObject *Sender = nullptr);
    void Button5Click(QObject *Sender = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The display is Edit1's text, UTF-8 on the calculator's side.
    [[nodiscard]] std::string Text() const override;
    void SetText(std::string_view text) override;

    // Binds each button's click to its key procedure, with the button as Sender.
    void BindKeys();
    // Runs a key of the engine and hands any failure to the report, so that none reaches Qt;
    // then announces what it left on the display.
    void RunKey(const std::function<void()> &key);
    // Scales the controls to the text height of the window's font.
    void ScaleToScreen();

    // Held by pointer, not by value, so that users of this header need not see ui_Unit1.h.
    std::unique_ptr<Ui::TForm1> ui;
    calculator::TCalculator calculator_;
    TErrorReport report_;
    std::unique_ptr<TAnnouncement> announcement_; // of the display, once it is built
    QString to_announce_; // the display after an error box, told when the window is active again
};

// The main window, created by the application at start-up; null before and after.
extern TForm1 *Form1;
