#include "environment/regional.h"

#include <QLocale>
#include <QtGlobal>

std::string RegionalDecimalPoint()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
    {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
        {
            // QLocale ignores the codeset and modifier ("de_DE.UTF-8@euro"); an unknown
            // name gives the C locale and ".".
            return QLocale(name).decimalPoint().toStdString();
        }
    }
    return ".";
}

class TRegionalSettingsWatch::TFilter
{
};

TRegionalSettingsWatch::TRegionalSettingsWatch(const std::function<void()> & /*changed*/)
{
}

TRegionalSettingsWatch::~TRegionalSettingsWatch() = default;
