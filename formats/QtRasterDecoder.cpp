// SPDX-License-Identifier: GPL-3.0-or-later
// PNG, TIFF and WebP pictures through Qt's image readers, with the program's size limits.
#include "formats/QtRasterDecoder.h"

#include "formats/ColourProfile.h"
#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QRect>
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

// What the walk over a PNG file's chunks found.
struct PngChunks
{
    bool fit = true;         // every chunk up to the end chunk lies within the data
    bool hasProfile = false; // an iCCP chunk: the picture's colours are in its profile
    QByteArray picture;      // the file without its text chunks, or empty when it had none
};

// Every chunk of a PNG file up to its end chunk must lie within the data. libpng takes a
// chunk's length from its header: a file of a few hundred bytes whose text chunk claimed
// 800 MB had it take that much memory before it found the data missing.
//
// Text chunks are left out of what the reader gets: Qt decompresses every one of them into
// the picture's texts, which the program never reads, and 50 compressed chunks of 7.9 MB each
// fit in 386 KB.
PngChunks walkPngChunks(const QByteArray& data)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    PngChunks chunks;
    if (data.size() < 8 || std::memcmp(data.constData(), signature, 8) != 0)
        return chunks; // not a PNG at all: the reader says so
    const auto isText = [](const char* type) {
        return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0 ||
               std::memcmp(type, "iTXt", 4) == 0;
    };
    qint64 at = 8;
    qint64 keptUpTo = 0; // the bytes before at that are copied into picture once a text is seen
    bool sawText = false;
    while (at + 8 <= data.size()) {
        const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
        const char* type = data.constData() + at + 4;
        const bool end = std::memcmp(type, "IEND", 4) == 0;
        chunks.hasProfile |= std::memcmp(type, "iCCP", 4) == 0;
        // Length, type, data and checksum.
        const qint64 next = at + 12 + qint64(length);
        if (next > data.size()) {
            chunks.fit = false;
            return chunks;
        }
        if (isText(type)) {
            if (!sawText)
                chunks.picture.reserve(data.size());
            sawText = true;
            chunks.picture.append(data.constData() + keptUpTo, at - keptUpTo);
            keptUpTo = next;
        }
        at = next;
        if (end)
            break;
    }
    if (sawText)
        chunks.picture.append(data.constData() + keptUpTo, data.size() - keptUpTo);
    return chunks; // with or without an end chunk: the reader decides
}

// An animated WebP paints its frames onto a canvas of the size its header claims, which Qt's
// reader makes first: a file of a hundred bytes with one small frame claimed a canvas of 119
// megapixels, half a gigabyte of background. A canvas of more than a megapixel must be mostly
// covered by the frames painted on it (their bounding box at least a sixteenth of it).
bool webpFramesCoverTheCanvas(const QByteArray& data, QSize& canvas, QRect& frames)
{
    if (data.size() < 12 || std::memcmp(data.constData(), "RIFF", 4) != 0 ||
        std::memcmp(data.constData() + 8, "WEBP", 4) != 0)
        return true; // not a WebP at all: the reader says so
    const auto u24 = [&](qint64 at) {
        const auto* b = reinterpret_cast<const uchar*>(data.constData() + at);
        return int(b[0]) | int(b[1]) << 8 | int(b[2]) << 16;
    };
    bool animated = false;
    qint64 at = 12;
    while (at + 8 <= data.size()) {
        const char* type = data.constData() + at;
        const qint64 size = qFromLittleEndian<quint32>(data.constData() + at + 4);
        const qint64 body = at + 8;
        if (std::memcmp(type, "VP8X", 4) == 0 && size >= 10 && body + 10 <= data.size()) {
            animated = (uchar(data[body]) & 0x02) != 0;
            canvas = QSize(u24(body + 4) + 1, u24(body + 7) + 1);
        } else if (std::memcmp(type, "ANMF", 4) == 0 && size >= 16 && body + 16 <= data.size()) {
            frames |= QRect(2 * u24(body), 2 * u24(body + 3), u24(body + 6) + 1, u24(body + 9) + 1);
        }
        at = body + size + (size & 1);
    }
    const qint64 canvasPixels = qint64(canvas.width()) * canvas.height();
    const qint64 framePixels = qint64(frames.width()) * frames.height();
    return !animated || canvasPixels <= 1'000'000 || framePixels * 16 >= canvasPixels;
}

// The colour step: a picture whose file holds a colour profile is turned into sRGB, the
// colours the program shows, edits and prints; every other one keeps its bytes. (Qt also
// makes a colour space from a PNG's gamma and primaries alone: those pictures are shown with
// their values as they are, as other viewers show them.)
void colourManage(QImage& image, bool fileHasProfile)
{
    if (fileHasProfile)
        convertToSrgb(image);
}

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

} // namespace

QImage decodeQtRaster(QtRasterKind kind, const QByteArray& data)
{
    const KindNames names = namesOf(kind);
    if (!QImageReader::supportedImageFormats().contains(QByteArray(names.format)))
        throw Error(QStringLiteral("%1 pictures cannot be read here: Qt's %1 reader is not "
                                   "installed (Debian package qt6-image-formats-plugins).")
                        .arg(QLatin1String(names.shown)));
    PngChunks png;
    if (kind == QtRasterKind::Png) {
        png = walkPngChunks(data);
        if (!png.fit)
            throw Error(QStringLiteral("The file is not a readable PNG picture (it ends inside "
                                       "a chunk)."));
    }
    QSize canvas;
    QRect frames;
    if (kind == QtRasterKind::Webp && !webpFramesCoverTheCanvas(data, canvas, frames))
        throw Error(QStringLiteral("The file is not a readable WebP picture (its frames cover %1 x "
                                   "%2 pixels of the %3 x %4 it claims).")
                        .arg(frames.width())
                        .arg(frames.height())
                        .arg(canvas.width())
                        .arg(canvas.height()));
    QBuffer buffer;
    buffer.setData(png.picture.isEmpty() ? data : png.picture);
    png.picture.clear();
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
    // The reader of an animated WebP keeps the picture it gave: gone now, so that the
    // conversions below work in place instead of on a copy.
    reader.setDevice(nullptr);
    buffer.close();
    buffer.setData(QByteArray());
    // Qt reads a profile from TIFF and WebP files only; from PNG files it also makes a colour
    // space of the gamma and primaries.
    colourManage(image, kind == QtRasterKind::Png ? png.hasProfile : image.colorSpace().isValid());
    return overWhite(std::move(image));
}

} // namespace tessaroo
