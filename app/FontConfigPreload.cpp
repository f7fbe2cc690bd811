#include "app/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <system_error>

TFontConfigPreload::TFontConfigPreload()
{
    // QApplication's constructor sets the user's locale (setlocale(LC_ALL, "")) first of all,
    // while the loader may be reading it (fontconfig parses numbers with localeconv()). Set it
    // here, before the loader starts, so that Qt's call finds it set and changes nothing.
    std::setlocale(LC_ALL, "");
    try
    {
        loader_ = std::thread([] { FcInit(); });
    }
    catch (const std::system_error &)
    {
        // No thread: Qt's first font use loads the configuration.
    }
}

TFontConfigPreload::~TFontConfigPreload()
{
    Wait();
}

void TFontConfigPreload::Wait()
{
    if (loader_.joinable())
    {
        loader_.join();
    }
}
