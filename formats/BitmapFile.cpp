// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps for the text editor: reading a slot's picture as one, and saving the view.
#include "texteditor/BitmapFile.h"

#include "platform/Error.h"

#include <QImageWriter>
#include <QSaveFile>

namespace tessaroo {

namespace {

const QString kNotBitmap = QStringLiteral("%1 is not a Windows bitmap (BMP) picture.");

} // namespace

QImage bitmapPixels(const Picture& picture)
{
    if (picture.kind() != Picture::Kind::Bitmap || picture.image().isNull())
        throw Error(kNotBitmap.arg(QStringLiteral("The slot's picture")));
    return picture.image();
}

QImage loadBitmapFile(const QString& path)
{
    const Picture picture = loadPicture(path);
    if (picture.kind() != Picture::Kind::Bitmap || picture.image().isNull())
        throw Error(kNotBitmap.arg(QLatin1Char('"') + path + QLatin1Char('"')));
    return picture.image();
}

QString bmpFileName(const QString& chosen)
{
    if (chosen.toLower().contains(QLatin1String("bmp")))
        return chosen;
    return chosen + QStringLiteral(".bmp");
}

QImage viewBitmap(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void writeBmpFile(const QImage& picture, const QString& path)
{
    const auto failure = [&path](const QString& reason) {
        return Error(QStringLiteral("Cannot write \"%1\". %2").arg(path, reason));
    };
    if (picture.isNull())
        throw failure(QStringLiteral("There is no picture."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    QImageWriter writer(&file, "bmp");
    // Without an alpha channel the bitmap is written with 24 bits per pixel.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        throw failure(writer.errorString());
    }
    if (!file.commit())
        throw failure(file.errorString());
}

} // namespace tessaroo
