/*
 * Names the desktop entry that the windows belong to and gives them one icon gathered from the
 * files in a resource folder.
 */
#include "app/DesktopIdentity.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

void SetDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(SHISOKU_APP_ID));

    QIcon icon; // :/shisoku/icons/16.png ... 64.png
    QDirIterator png(QStringLiteral(":/shisoku/icons"));
    while (png.hasNext())
    {
        icon.addFile(png.next());
    }
    QGuiApplication::setWindowIcon(icon);
}
