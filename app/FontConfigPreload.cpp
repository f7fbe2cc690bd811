#include "app/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

TFontConfigPreload::TFontConfigPreload()
{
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
