#include "app/application.h"

#include "app/error_box.h"
#include "environment/start_up.h"
#include "numtext/numtext.h"
#include "reporttext/error_text.h"
#include "reporttext/title.h"
#include "ui/Unit1.h"
#include "ui/accessible.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QtGlobal>

#include <array>
#include <string>

namespace
{

// QApplication keeps references to argc and argv for its whole life.
struct TProgramOnly
{
    int argc = 1;
    std::array<char *, 2> argv{};
};

TProgramOnly &ProgramOnly(char *program)
{
    static TProgramOnly arguments;
    arguments.argv = {program, nullptr};
    return arguments;
}

// Makes `font` the application's for the guard's life, and the one before it again after.
class TApplicationFont
{
public:
    explicit TApplicationFont(const QFont &font) { QGuiApplication::setFont(font); }
    ~TApplicationFont() { QGuiApplication::setFont(before_); }
    TApplicationFont(const TApplicationFont &) = delete;
    TApplicationFont &operator=(const TApplicationFont &) = delete;

private:
    QFont before_ = QGuiApplication::font();
};

} // namespace

void TApplication::PrepareEnvironment()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    const std::string platform = PreferredPlatform();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !platform.empty())
    {
        qputenv("QT_QPA_PLATFORM", platform.c_str());
    }
}

TApplication::TApplication(char *program, numtext::TDecimalSeparator &separator)
    : QApplication(ProgramOnly(program).argc, ProgramOnly(program).argv.data()), separator_(separator),
      title_(ApplicationTitle(ExecutablePath()))
{
    // English holds no translation: found before Japanese, it leaves the sources' texts.
    if (translator_.load(QLocale(), QStringLiteral("shisoku"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")) &&
        !translator_.isEmpty())
    {
        installTranslator(&translator_);
    }
    InstallAccessibleInterfaces();
    installEventFilter(this);
}

TApplication::~TApplication()
{
    main_form_.reset();
    Form1 = nullptr;
}

void TApplication::CreateForm()
{
    // A field lays out its text in the application's font while it is being constructed, before
    // it takes its window's: a face loaded only to be dropped. For the time of the building, the
    // window's font is the application's; the error box keeps the desktop's (see eventFilter).
    const TApplicationFont building(TForm1::FontFor(*primaryScreen()));
    main_form_ = std::make_unique<TForm1>(separator_, [this](const std::exception_ptr &failure)
                                          { HandleException(failure); });
    Form1 = main_form_.get();
}

void TApplication::Run()
{
    if (main_form_)
    {
        switch (StartupShowCommand())
        {
        case TShowCommand::Maximized:
            main_form_->showMaximized();
            break;
        case TShowCommand::MinimizedNotActive:
            // Qt's windows plugin shows a window that was hidden minimised without activating it
            // (SW_SHOWMINNOACTIVE); Qt::WA_ShowWithoutActivating would make that SW_SHOWNOACTIVATE,
            // not minimised.
            main_form_->showMinimized();
            break;
        case TShowCommand::Normal:
            main_form_->show();
            break;
        }
    }
    exec();
}

int TApplication::Execute()
{
    try
    {
        CreateForm();
    }
    catch (...)
    {
        // The program could not start: a failure, which its starter (a launcher, a script, the
        // desktop's session) is told.
        HandleException(std::current_exception());
        return 1;
    }
    try
    {
        Run();
    }
    catch (...)
    {
        HandleException(std::current_exception());
    }
    return 0;
}

void TApplication::HandleException(const std::exception_ptr &failure) noexcept
{
    try
    {
        const std::optional<std::string> text = ReportedText(failure);
        if (!text)
        {
            return;
        }
        // The box is a dialog of the window that was active (none while the window is built).
        const QPointer<QWidget> active = activeWindow();
        TErrorBox box(title_, QString::fromStdString(*text), active);
        box.exec();
        if (active)
        {
            active->activateWindow();
        }
    }
    catch (...)
    {
        // Nothing is left to report with: the report itself failed (out of memory, say).
        qWarning("shisoku: an error could not be reported");
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // The main window's bindings catch every failure of a key; this is the last net for
    // anything else, so that nothing unwinds through the toolkit.
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch (...)
    {
        HandleException(std::current_exception());
        return false;
    }
}

bool TApplication::event(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
    {
        // The user's regional settings may have changed: the decimal separator is read again
        // for the next conversion, from the environment through Qt's locale data. The C
        // library's locale is left as it is: setlocale is not safe while other threads run.
        separator_.Read();
    }
    return QApplication::event(event);
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    // Qt takes the desktop's new font on a theme change only while the application's font has
    // never been set, and the building of the window set it: so the application takes it, as Qt
    // tells each window of the change.
    if (event->type() == QEvent::ThemeChange && watched->isWindowType())
    {
        setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    }
    return QApplication::eventFilter(watched, event);
}
