#include "packaging/DesktopIdentity.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

void SetDesktopIdentity()
{
    const QString id = QStringLiteral(SHISOKU_APP_ID);
    QGuiApplication::setDesktopFileName(id);

    QIcon built_in; // 16.png ... 256.png, rendered from the same drawing as the installed icon
    QDirIterator png(QStringLiteral(":/shisoku/icons"));
    while (png.hasNext())
    {
        built_in.addFile(png.next());
    }
    QGuiApplication::setWindowIcon(QIcon::fromTheme(id, built_in));
}
