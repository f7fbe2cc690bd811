#include "DesktopIdentity.h"
#include "app/Application.h"
#include "environment/DisplayWatch.h"
#include "environment/EndWatch.h"
#include "environment/Regional.h"
#include "numtext/numtext.h"

#include <chrono>

int main(int /*argc*/, char *argv[])
{
    // Before any calculator code runs: the separator.
    numtext::TDecimalSeparator separator(RegionalDecimalPoint);

    TApplication::PrepareEnvironment();
    TDisplayWatch display; // until the application object has opened its display
    int status = 0;
    {
        TApplication Application(argv[0], separator);
        display.Opened();
        SetDesktopIdentity();
        const TRegionalSettingsWatch regional([&separator] { separator.Read(); });
        status = Application.Execute();
        // What is left is the toolkit's teardown: milliseconds, 2 s under valgrind.
        EndWithin(std::chrono::seconds(10), status);
    }
    return status;
}
