#include "DesktopIdentity.h"
#include "app/Application.h"
#include "calc/fpenv.h"
#include "environment/DisplayWatch.h"
#include "environment/Regional.h"
#include "numtext/numtext.h"

int main(int /*argc*/, char *argv[])
{
    // Before any calculator code runs: the floating-point environment, then the separator.
    calc::ResetFloatingPointEnvironment();
    numtext::TDecimalSeparator separator(RegionalDecimalPoint);

    TApplication::PrepareEnvironment();
    TDisplayWatch display; // until the application object has opened its display
    TApplication Application(argv[0], separator);
    display.Opened();
    SetDesktopIdentity();
    return Application.Execute();
}
