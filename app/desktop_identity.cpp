/*
 * Ties the windows to their desktop entry and assembles their icon from raw pixel arrays, one
 * pixmap per size.
 */
#include "desktop_identity.h"

#include "window_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

void SetDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(SHISOKU_APP_ID));

    QIcon icon;
    for (std::size_t i = 0; i < kWindowIconSizes; ++i)
    {
        // Each rendering is square with unpadded rows of four-byte pixels: at size 16, a row takes
        // 64 bytes.
        const TIconPixels &rendering = kWindowIconPixels[i];
        // The image only reads the built-in pixels; the pixmap takes a copy.
        const QImage image(reinterpret_cast<const uchar *>(rendering.pixels), rendering.size, rendering.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QGuiApplication::setWindowIcon(icon);
}
