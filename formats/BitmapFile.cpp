// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps for the text editor: reading a slot's picture as one, and saving the view.
#include "formats/BitmapFile.h"

#include "formats/AtomicFile.h"
#include "formats/Error.h"

#include <QBuffer>
#include <QImageWriter>

namespace tessaroo {

namespace {

const QString kNotBitmap = QStringLiteral("%1 is not a Windows bitmap (BMP) picture.");

} // namespace

const Picture& bitmapPicture(const Picture& picture)
{
    if (picture.kind() != Picture::Kind::Bitmap || !picture.isRaster())
        throw Error(kNotBitmap.arg(QStringLiteral("The slot's picture")));
    return picture;
}

QImage bitmapPixels(const Picture& picture)
{
    return bitmapPicture(picture).image();
}

Picture loadBitmapPicture(const QString& path)
{
    Picture picture = loadPicture(path);
    if (picture.kind() != Picture::Kind::Bitmap || !picture.isRaster())
        throw Error(kNotBitmap.arg(QLatin1Char('"') + path + QLatin1Char('"')));
    return picture;
}

QImage loadBitmapFile(const QString& path)
{
    return loadBitmapPicture(path).image();
}

QImage viewBitmap(const Picture& picture, QSize size)
{
    if (picture.isEmpty() || size.isEmpty())
        return {};
    return picture.rendered(size);
}

void writeBmpFile(const QString& path, const QImage& picture)
{
    if (picture.isNull())
        throw Error(QStringLiteral("Cannot create file \"%1\". There is no picture.").arg(path));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Without an alpha channel Qt writes the bitmap with 24 bits per pixel, which holds every
    // colour exactly.
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        throw Error(
            QStringLiteral("Cannot create file \"%1\". %2.").arg(path, writer.errorString()));
    writeFileAtomically(path, buffer.data());
}

} // namespace tessaroo
