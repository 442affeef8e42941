// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, TIFF and WebP pictures through Qt's image readers, with the program's size limits.
#include "formats/QtRasterDecoder.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace tessaroo {

namespace {

struct KindNames
{
    const char* format; // Qt's name of the reader
    const char* shown;  // the kind as the user reads it
};

KindNames namesOf(QtRasterKind kind)
{
    switch (kind) {
    case QtRasterKind::Png:
        return {"png", "PNG"};
    case QtRasterKind::Tiff:
        return {"tiff", "TIFF"};
    case QtRasterKind::Webp:
        return {"webp", "WebP"};
    }
    return {"", ""};
}

// The reader's reason when it has one; a file it does not recognise at all gives none.
Error unreadable(const KindNames& names, const QImageReader& reader)
{
    if (reader.error() == QImageReader::UnknownError)
        return Error(QStringLiteral("The file is not a readable %1 picture.")
                         .arg(QLatin1String(names.shown)));
    return Error(QStringLiteral("The file is not a readable %1 picture (%2).")
                     .arg(QLatin1String(names.shown), reader.errorString()));
}

// Every chunk of a PNG file up to its end chunk must lie within the data. libpng takes a
// chunk's length from its header: a file of a few hundred bytes whose text chunk claimed
// 800 MB had it take that much memory before it found the data missing.
bool pngChunksFit(const QByteArray& data)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (data.size() < 8 || std::memcmp(data.constData(), signature, 8) != 0)
        return true; // not a PNG at all: the reader says so
    qint64 at = 8;
    while (at + 8 <= data.size()) {
        const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
        const bool end = std::memcmp(data.constData() + at + 4, "IEND", 4) == 0;
        // Length, type, data and checksum.
        at += 12 + qint64(length);
        if (at > data.size())
            return false;
        if (end)
            return true;
    }
    return true; // no end chunk: the reader decides
}

} // namespace

// Premultiplied colour over white: each channel gains what the transparent part lets through.
// Done on the pixels rather than with a painter, so that it needs no GUI application and gives
// the same bytes everywhere.
QImage overWhite(QImage image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // A damaged file may hold colours above their alpha: kept within a channel.
            const int through = 255 - qAlpha(p);
            row[x] = qRgb(std::min(255, qRed(p) + through), std::min(255, qGreen(p) + through),
                          std::min(255, qBlue(p) + through));
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

QImage decodeQtRaster(QtRasterKind kind, const QByteArray& data)
{
    const KindNames names = namesOf(kind);
    if (!QImageReader::supportedImageFormats().contains(QByteArray(names.format)))
        throw Error(QStringLiteral("%1 pictures cannot be read here: Qt's %1 reader is not "
                                   "installed (Debian package qt6-image-formats-plugins).")
                        .arg(QLatin1String(names.shown)));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Bound to the one format: a JPEG renamed .png is refused, as its name promises another
    // kind. Qt's own allocation limit (in MB) is set to ours, a second guard beside the header
    // check.
    QImageReader reader(&buffer, names.format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(int(maxPicturePixels() * 4 / (1024 * 1024)) + 1);
    // Pictures are shown upright, as image viewers and editors show them.
    reader.setAutoTransform(true);
    if (kind == QtRasterKind::Png && !pngChunksFit(data))
        throw Error(QStringLiteral("The file is not a readable PNG picture (it ends inside a "
                                   "chunk)."));
    if (!reader.canRead())
        throw unreadable(names, reader);
    const QSize claimed = reader.size();
    if (!claimed.isValid())
        throw unreadable(names, reader);
    checkPictureSize(claimed);
    QImage image = reader.read();
    if (image.isNull())
        throw unreadable(names, reader);
    checkPictureSize(image.size());
    return overWhite(std::move(image));
}

} // namespace tessaroo
