// SPDX-License-Identifier: GPL-3.0-or-later
// BMP and icon pictures, decoded by Qt's own readers with the format forced.
#include "formats/BmpIconDecoder.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <optional>

namespace tessaroo {

namespace {

// A reader bound to one format: content of another kind is refused rather than decoded by
// whichever reader recognises it, so a PNG renamed .bmp is an error, as its name promises.
// Qt's own allocation limit (in MB) is set to ours, a second guard beside the header check.
void prepare(QImageReader& reader)
{
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(int(maxPicturePixels() * 4 / (1024 * 1024)) + 1);
}

QString readerError(const QImageReader& reader, const char* kind)
{
    return QStringLiteral("The file is not a readable %1 picture (%2).")
        .arg(QLatin1String(kind), reader.errorString());
}

// What the header of a BMP file says, read before Qt's reader so that an absurd size is refused
// with the size it claims (Qt only answers that it cannot read it).
struct BmpHeader
{
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 masks[3] = {};
};

std::optional<BmpHeader> readBmpHeader(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    if (data.size() < 26 || p[0] != 'B' || p[1] != 'M')
        return std::nullopt;
    BmpHeader header;
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    if (infoSize == 12) { // OS/2 1.x
        header.width = qFromLittleEndian<quint16>(p + 18);
        header.height = qFromLittleEndian<quint16>(p + 20);
        header.bits = qFromLittleEndian<quint16>(p + 24);
        return header;
    }
    if (infoSize < 40 || data.size() < 34)
        return std::nullopt;
    header.width = qFromLittleEndian<qint32>(p + 18);
    header.height = std::abs(qint64(qFromLittleEndian<qint32>(p + 22))); // < 0: top-down
    header.bits = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    if (header.bits == 16 && compression == 0) {
        header.masks[0] = 0x7C00;
        header.masks[1] = 0x03E0;
        header.masks[2] = 0x001F;
    } else if (compression == 3 && data.size() >= 66) {
        // The masks follow a 40-byte header and are part of the longer ones: at 54 either way.
        for (int i = 0; i < 3; ++i)
            header.masks[i] = qFromLittleEndian<quint32>(p + 54 + 4 * i);
    }
    return header;
}

// Qt widens a 5- or 6-bit channel by shifting alone, so the brightest 16-bit white comes out as
// 248: spread each channel over the whole range again, as Windows shows these bitmaps.
void widenShortChannels(QImage& image, const BmpHeader& header)
{
    int widths[3];
    for (int i = 0; i < 3; ++i)
        widths[i] = std::popcount(header.masks[i]);
    if (header.bits != 16 ||
        std::all_of(widths, widths + 3, [](int w) { return w == 0 || w >= 8; }))
        return;
    uchar table[3][256];
    for (int c = 0; c < 3; ++c) {
        const int w = widths[c];
        for (int v = 0; v < 256; ++v) {
            const int top = (1 << w) - 1;
            const int value = w > 0 && w < 8 ? v >> (8 - w) : -1;
            table[c][v] = uchar(value < 0 ? v : (value * 255 + top / 2) / top);
        }
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] =
                qRgb(table[0][qRed(row[x])], table[1][qGreen(row[x])], table[2][qBlue(row[x])]);
    }
}

} // namespace

QImage decodeBmp(const QByteArray& data)
{
    const std::optional<BmpHeader> header = readBmpHeader(data);
    if (!header)
        throw Error(QStringLiteral("The file is not a BMP picture."));
    checkPictureSize(header->width, header->height);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    prepare(reader);
    QImage image = reader.read();
    if (image.isNull())
        throw Error(readerError(reader, "BMP"));
    widenShortChannels(image, *header);
    return image;
}

QImage decodeIcon(const QByteArray& data)
{
    // The directory: six bytes, then sixteen for each image. A count the file cannot hold would
    // have the reader visit tens of thousands of entries that are not there.
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    if (data.size() < 6 || qFromLittleEndian<quint16>(p + 2) != 1 ||
        6 + 16 * qint64(qFromLittleEndian<quint16>(p + 4)) > data.size())
        throw Error(QStringLiteral("The file is not a readable icon."));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    prepare(reader);
    if (!reader.canRead())
        throw Error(readerError(reader, "icon"));
    // An icon holds the same picture at several sizes: the largest shows best when stretched.
    int best = -1;
    qint64 bestArea = 0;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            continue;
        const QSize size = reader.size();
        const qint64 area = qint64(size.width()) * size.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (best < 0 || !reader.jumpToImage(best))
        throw Error(readerError(reader, "icon"));
    checkPictureSize(reader.size());
    QImage image = reader.read();
    if (image.isNull())
        throw Error(readerError(reader, "icon"));
    checkPictureSize(image.size());
    return image;
}

} // namespace tessaroo
