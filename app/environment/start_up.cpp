/*
 * Answers the start-up questions from Qt and DISPLAY alone; a DISPLAY set but empty counts as
 * unset.
 */
#include "environment/start_up.h"

#include <QCoreApplication>
#include <QtGlobal>

std::string PreferredPlatform()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") ? std::string() : std::string("xcb");
}

QString ExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}

TShowCommand StartupShowCommand()
{
    return TShowCommand::Normal;
}
