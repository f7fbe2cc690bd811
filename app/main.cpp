#include "app/application.h"
#include "desktop_identity.h"
#include "environment/display_watch.h"
#include "environment/end_watch.h"
#include "environment/regional.h"
#include "numtext/numtext.h"

#include <chrono>

// How long the toolkit's teardown may take after the window has closed before the program
// ends without it, as Qt's Wayland plugin can hang there (docs/releases.md): far above what the
// teardown takes, under valgrind too (docs/measurements.md).
constexpr std::chrono::seconds kTeardownLimit{10};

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
        EndWithin(kTeardownLimit, status);
    }
    return status;
}
