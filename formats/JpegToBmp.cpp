// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG to BMP conversion, streamed row by row into the file.
#include "formats/JpegToBmp.h"

#include "formats/AtomicFile.h"
#include "formats/PictureLimits.h"

#include <QFileInfo>
#include <QtEndian>
#include <vector>

namespace tessaroo {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kHeaderSize = kFileHeaderSize + kInfoHeaderSize;
// Rows decoded before one write: neighbours in the picture are neighbours in the file too
// (in reverse order), so a batch goes out in one call.
constexpr int kRowBatch = 16;

// BITMAPFILEHEADER and BITMAPINFOHEADER of a bottom-up 24-bit picture.
std::vector<unsigned char> bmpHeader(int width, int height, qint64 fileSize)
{
    std::vector<unsigned char> h(kHeaderSize, 0);
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileSize), h.data() + 2);
    qToLittleEndian<quint32>(kHeaderSize, h.data() + 10);
    qToLittleEndian<quint32>(kInfoHeaderSize, h.data() + 14);
    qToLittleEndian<qint32>(width, h.data() + 18);
    qToLittleEndian<qint32>(height, h.data() + 22);
    qToLittleEndian<quint16>(1, h.data() + 26);  // planes
    qToLittleEndian<quint16>(24, h.data() + 28); // bits a pixel
    qToLittleEndian<quint32>(quint32(fileSize - kHeaderSize), h.data() + 34);
    return h;
}

} // namespace

void JpegToBmp::load(const QString& jpegPath)
{
    m_decoder.openFile(jpegPath);
    if (QFileInfo(jpegPath).size() > 0)
        m_decoder.readHeader();
}

// The size of a 24-bit BMP file of the picture's size; throws Error when it is too large for
// the format.
qint64 bmpFileSize(int width, int height, qint64 stride)
{
    const qint64 fileSize = kHeaderSize + stride * height;
    if (fileSize > 0xFFFFFFFFLL)
        throw Error(QStringLiteral("The picture is too large for a BMP file (%1 x %2 pixels).")
                        .arg(width)
                        .arg(height));
    return fileSize;
}

void JpegToBmp::save(const QString& bmpPath)
{
    m_decoder.readHeader();
    if (m_decoder.needsWholePicture()) {
        saveWholePicture(bmpPath);
        return;
    }
    m_decoder.start(JpegDecoder::RowFormat::Bgr24);
    const int width = m_decoder.width();
    const int height = m_decoder.height();
    checkPictureSize(width, height);
    const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4; // rows end on 4-byte boundaries
    const qint64 fileSize = bmpFileSize(width, height, stride);

    AtomicFile file(bmpPath);
    const std::vector<unsigned char> header = bmpHeader(width, height, fileSize);
    file.writeAt(0, QByteArrayView(header.data(), qsizetype(header.size())));
    // A batch of rows in file order: the lowest picture row of the batch comes first. Padding
    // bytes stay zero.
    std::vector<unsigned char> batch(size_t(stride) * kRowBatch, 0);
    unsigned char* rows[kRowBatch];
    while (m_decoder.nextRow() < height) {
        const int first = m_decoder.nextRow();
        const int wanted = std::min(kRowBatch, height - first);
        for (int i = 0; i < wanted; ++i)
            rows[i] = batch.data() + (wanted - 1 - i) * stride;
        int count = 0;
        while (count < wanted) {
            const int done = m_decoder.readRows(rows + count, wanted - count);
            if (done == 0)
                break;
            count += done;
        }
        if (count < wanted)
            throw Error(QStringLiteral("The JPEG decoder stopped early."));
        // Picture rows first..first+count-1 lie bottom-up, ending at the row of `first`.
        const qint64 offset = kHeaderSize + (height - first - count) * stride;
        file.writeAt(offset, QByteArrayView(batch.data(), qsizetype(stride * count)));
    }
    m_decoder.finish();
    file.commit();
}

// A picture to be turned, or converted to sRGB as a whole, is decoded whole as stored and
// written upright from there, bottom row first: each row of the BMP gathers its pixels along
// the stored picture as the orientation says, without a turned copy of the picture.
void JpegToBmp::saveWholePicture(const QString& bmpPath)
{
    const int orientation = m_decoder.orientation();
    const QImage stored = m_decoder.decodeStoredImage();
    const UprightMap map(orientation, stored.size());
    const int width = map.upright.width();
    const int height = map.upright.height();
    const qint64 stride = (qint64(width) * 3 + 3) / 4 * 4;
    const qint64 fileSize = bmpFileSize(width, height, stride);
    AtomicFile file(bmpPath);
    const std::vector<unsigned char> header = bmpHeader(width, height, fileSize);
    file.write(QByteArrayView(header.data(), qsizetype(header.size())));
    const auto* pixels = reinterpret_cast<const QRgb*>(stored.constBits());
    const qsizetype storedStride = stored.bytesPerLine() / 4;
    const qsizetype step = map.alongRow.y() * storedStride + map.alongRow.x();
    std::vector<unsigned char> row(size_t(stride), 0);
    for (int y = height - 1; y >= 0; --y) {
        const QPoint first = map.origin + y * map.alongColumn;
        const QRgb* from = pixels + first.y() * storedStride + first.x();
        for (int x = 0; x < width; ++x, from += step) {
            row[size_t(3 * x)] = uchar(qBlue(*from));
            row[size_t(3 * x + 1)] = uchar(qGreen(*from));
            row[size_t(3 * x + 2)] = uchar(qRed(*from));
        }
        file.write(QByteArrayView(row.data(), qsizetype(stride)));
    }
    file.commit();
}

} // namespace tessaroo
