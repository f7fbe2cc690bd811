#include "app/FontConfigPreload.h"
#include "app/Regional.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

// A stand-in entry point for the window's own tests.
int main(int argc, char *argv[])
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    TFontConfigPreload fonts;
    QApplication app(argc, argv);
    fonts.Wait();
    const numtext::TDecimalSeparator separator(RegionalDecimalPoint);
    TForm1 form(separator,
                [](const std::exception_ptr &)
                {
                    QMessageBox box(QMessageBox::Critical, QStringLiteral("shisoku"), QStringLiteral("Error"),
                                    QMessageBox::Ok);
                    box.exec();
                });
    form.show();
    return QApplication::exec();
}
