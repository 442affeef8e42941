// SPDX-License-Identifier: GPL-3.0-or-later
// Icon pictures, decoded by Qt's own reader with the format forced.
#include "formats/BmpIconDecoder.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace tessaroo {

namespace {

// A reader bound to one format: content of another kind is refused rather than decoded by
// whichever reader recognises it, so a PNG renamed .ico is an error, as its name promises.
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

} // namespace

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
