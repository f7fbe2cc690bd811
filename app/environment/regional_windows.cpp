#include "environment/regional.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <windows.h>

#include <array>

std::string RegionalDecimalPoint()
{
    // At most four characters with the terminating null (LOCALE_SDECIMAL's limit).
    std::array<wchar_t, 4> symbol{};
    const int length = GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, symbol.data(), symbol.size());
    if (length <= 0)
    {
        return ".";
    }
    return QString::fromWCharArray(symbol.data(), length - 1).toStdString();
}

class TRegionalSettingsWatch::TFilter : public QAbstractNativeEventFilter
{
public:
    explicit TFilter(const std::function<void()> &changed) : changed_(changed) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr * /*result*/) override
    {
        // Each of the program's top-level windows gets the broadcast: each time, the same
        // settings are read again. The message goes on to Qt, which takes the theme's part.
        if (type == "windows_generic_MSG" && static_cast<const MSG *>(message)->message == WM_SETTINGCHANGE)
        {
            SetThreadLocale(LOCALE_USER_DEFAULT);
            changed_();
        }
        return false;
    }

private:
    std::function<void()> changed_;
};

TRegionalSettingsWatch::TRegionalSettingsWatch(const std::function<void()> &changed)
    : filter_(std::make_unique<TFilter>(changed))
{
    QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

TRegionalSettingsWatch::~TRegionalSettingsWatch()
{
    if (QCoreApplication::instance() != nullptr)
    {
        QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
    }
}
