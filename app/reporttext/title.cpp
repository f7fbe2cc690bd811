/*
 * Takes the title from the path through views, then lower-cases and shortens a copy.
 */
#include "reporttext/title.h"

#include <QStringView>

QString ApplicationTitle(const QString &executable_path)
{
    constexpr qsizetype kMaxBytes = 255;

    const QStringView name = QStringView(executable_path).mid(executable_path.lastIndexOf(u'/') + 1);
    const QStringView base = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (base.isEmpty())
    {
        return {};
    }
    // The first character keeps its case; it may be a surrogate pair.
    const qsizetype first = base.front().isHighSurrogate() && base.size() > 1 ? 2 : 1;
    QString title = base.left(first).toString() + base.mid(first).toString().toLower();

    // Measured after lower-casing, which can change the byte count. Each pass drops one whole
    // character: 100 three-byte ones, 300 bytes, end as 85.
    while (title.toUtf8().size() > kMaxBytes)
    {
        title.chop(title.size() >= 2 && title.back().isLowSurrogate() ? 2 : 1);
    }
    return title;
}
