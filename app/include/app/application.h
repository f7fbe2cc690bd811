#pragma once
// The application object: the event loop, the main window, the application title and the
// one error report.

#include <QApplication>
#include <QString>
#include <QTranslator>

#include <exception>
#include <memory>

class TForm1;
namespace numtext
{
class TDecimalSeparator;
}

class TApplication : public QApplication
{
    Q_OBJECT
public:
    // Sets what the toolkit must know before it starts: its own density scaling off (the
    // window scales itself by its font), and the platform that the desktop prefers
    // (PreferredPlatform: X11 rather than Wayland, where a window could not place itself).
    // Call before constructing the application.
    static void PrepareEnvironment();

    // `program` is argv[0]; the toolkit is given nothing else, so no command-line option
    // takes effect. The separator is re-read whenever the toolkit announces a locale change.
    // The translator of the user's language is installed (see translator_), and what the
    // window tells a screen reader of itself (ui/accessible.h).
    TApplication(char *program, numtext::TDecimalSeparator &separator);
    ~TApplication() override;

    // Creates the main window, Form1, hidden; the application owns it. Its controls are built
    // with the window's font as the application's, which is the desktop's again afterwards.
    // (Virtual so that a test can have it fail.)
    virtual void CreateForm();
    // Shows the main window as the program's starter asks (StartupShowCommand: normally,
    // maximised, or minimised and not active) and runs the event loop until it is closed.
    void Run();
    // Start-up's last steps: CreateForm, then Run, each failure shown in the error box.
    // Returns the exit status: 1 when the window could not be created, else 0.
    int Execute();

    // The caption of every error box (see ApplicationTitle).
    [[nodiscard]] const QString &Title() const { return title_; }

    // The error report: shows a failure in the error box and returns when the user has
    // closed it, with the window that was active active again. calc::EAbort is dropped.
    void HandleException(const std::exception_ptr &failure) noexcept;

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    bool event(QEvent *event) override;
    // Watches every window for the desktop's theme change, which brings the desktop's font.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    numtext::TDecimalSeparator &separator_;
    QString title_;
    // What a screen reader is told of the controls, in the first of the user's languages that
    // the program has (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): Japanese, else the sources' English.
    // The calculator's own texts, its messages and its marker, are not translated.
    QTranslator translator_;
    std::unique_ptr<TForm1> main_form_;
};
