#pragma once

#include <thread>

// Loads the desktop's font configuration (FcInit: some sixty XML files under /etc/fonts) on a
// thread of its own while QApplication connects to the display, instead of on the first font
// use in the window's construction. Qt's own FcInit() then finds the configuration loaded.
// The same files are read with the same result, only earlier. Where no thread can be started,
// Qt loads the configuration itself as it always does.
//
// Construct it after the last change to the environment (the loader reads it) and right before
// the application object; Wait() before the window is built.
class TFontConfigPreload
{
public:
    TFontConfigPreload();
    ~TFontConfigPreload();
    TFontConfigPreload(const TFontConfigPreload &) = delete;
    TFontConfigPreload &operator=(const TFontConfigPreload &) = delete;

    // Returns once the configuration is loaded.
    void Wait();

private:
    std::thread loader_;
};
