// SPDX-License-Identifier: GPL-3.0-or-later
// Our own reader of BMP files: headers, colour tables, bit fields, RLE and plain rows.
#include "formats/BmpDecoder.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <vector>

namespace tessaroo {

namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                  kAlphaBitFields = 6;

Error damaged(const QString& why)
{
    return Error(QStringLiteral("The file is not a readable BMP picture (%1).").arg(why));
}

quint32 le32(const uchar* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 le16(const uchar* p)
{
    return qFromLittleEndian<quint16>(p);
}

} // namespace

void BmpDecoder::Channel::set(quint32 bits)
{
    mask = bits;
    shift = bits ? std::countr_zero(bits) : 0;
    max = bits >> shift;
}

// A channel of any width, 1 to 32 bits, spread over 0..255 with rounding, so that the
// brightest value of a 5-bit channel is 255 as Windows shows it, not 248.
int BmpDecoder::Channel::value(quint32 pixel) const
{
    if (max == 0)
        return 0;
    const quint32 v = (pixel & mask) >> shift;
    if (max == 255)
        return int(v);
    return int((quint64(v) * 255 + max / 2) / max);
}

BmpDecoder::BmpDecoder(const QByteArray& data, qint64 fileSize)
    : m_data(data), m_fileSize(fileSize < 0 ? data.size() : fileSize)
{
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData());
    // The checks below are against the whole file; the bytes they read all lie within its
    // first kHeaderBytes.
    const qint64 size = m_fileSize;
    Q_ASSERT(m_data.size() >= std::min<qint64>(size, kHeaderBytes));
    if (size < 2 || p[0] != 'B' || p[1] != 'M')
        throw Error(QStringLiteral("The file is not a BMP picture."));
    if (size < 18)
        throw damaged(QStringLiteral("its header is cut short"));

    // The information header's size tells its kind: 12 bytes for OS/2 1.x, 40, 52, 56, 108
    // and 124 for the Windows ones (each adding fields to the one before), and any size from
    // 16 to 64 for OS/2 2.x, whose writers may leave off the fields they do not use.
    const quint32 infoSize = le32(p + 14);
    const bool core = infoSize == 12;
    const bool windows =
        infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124;
    const bool os2 = !windows && infoSize >= 16 && infoSize <= 64;
    if (!core && !windows && !os2)
        throw damaged(
            QStringLiteral("its information header of %1 bytes is of no known kind").arg(infoSize));
    if (14 + qint64(infoSize) > size)
        throw damaged(QStringLiteral("its header is cut short"));
    const uchar* info = p + 14;
    // Fields beyond a short OS/2 2.x header are zero, as its writers mean them.
    auto field32 = [&](quint32 at) { return at + 4 <= infoSize ? le32(info + at) : 0u; };
    auto field16 = [&](quint32 at) { return at + 2 <= infoSize ? le16(info + at) : quint16(0); };

    qint64 width = 0, height = 0;
    quint32 compression = kRgb, colorsUsed = 0;
    if (core) {
        width = le16(info + 4);
        height = le16(info + 6);
        m_bits = le16(info + 10);
    } else {
        width = qint32(field32(4));
        height = qint32(field32(8));
        m_bits = field16(14);
        compression = field32(16);
        colorsUsed = field32(32);
    }
    if (height < 0) {
        m_topDown = true;
        height = -height;
    }
    checkPictureSize(width, height);
    m_width = int(width);
    m_height = int(height);

    if (m_bits != 1 && m_bits != 2 && m_bits != 4 && m_bits != 8 && m_bits != 16 && m_bits != 24 &&
        m_bits != 32)
        throw damaged(QStringLiteral("%1 bits a pixel").arg(m_bits));
    const bool direct = m_bits > 8;
    switch (compression) {
    case kRgb:
        m_compression = Compression::None;
        break;
    case kRle8:
    case kRle4:
        if (m_bits != (compression == kRle8 ? 8 : 4))
            throw damaged(QStringLiteral("run-length coding of %1-bit pixels").arg(m_bits));
        m_compression = compression == kRle8 ? Compression::Rle8 : Compression::Rle4;
        break;
    case kBitFields:
    case kAlphaBitFields:
        // OS/2 2.x uses these numbers for its Huffman and 24-bit run-length codings.
        if (os2)
            throw damaged(QStringLiteral("OS/2 compressed pixels, which are not supported"));
        if (!direct)
            throw damaged(QStringLiteral("bit fields for %1-bit pixels").arg(m_bits));
        m_compression = Compression::BitFields;
        break;
    case kJpeg:
    case kPng:
        throw damaged(
            QStringLiteral("it holds a %1 picture inside, which is not supported")
                .arg(compression == kJpeg ? QLatin1String("JPEG") : QLatin1String("PNG")));
    default:
        throw damaged(QStringLiteral("unknown compression %1").arg(compression));
    }

    // Channel masks: the standard ones, or the bit fields. A 40-byte header is followed by
    // them; the longer Windows headers hold them. The alpha mask is not used: Windows draws
    // these bitmaps opaque (GDI ignores the fourth byte), and many writers leave that byte 0,
    // which would make the whole picture vanish.
    qint64 tableAt = 14 + qint64(infoSize);
    quint32 masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (m_bits > 16) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (m_compression == Compression::BitFields) {
        const uchar* at = info + 40;
        if (infoSize == 40) {
            const int count = compression == kAlphaBitFields ? 4 : 3;
            if (tableAt + 4 * count > size)
                throw damaged(QStringLiteral("its colour masks are cut short"));
            tableAt += 4 * count;
        }
        const quint32 read[3] = {le32(at), le32(at + 4), le32(at + 8)};
        // A file that names bit fields but gives none means the standard layout.
        if (read[0] | read[1] | read[2])
            std::copy_n(read, 3, masks);
    }
    for (int c = 0; c < 3; ++c)
        m_channels[c].set(masks[c]);

    // Where the pixels start. A zero or impossible offset (some writers leave it out) means
    // right after the colour table; one beyond the end of the file means there are none.
    const quint32 offset = le32(p + 10);
    const bool offsetGiven = offset >= tableAt;
    if (offsetGiven && offset >= size)
        throw damaged(QStringLiteral("it holds no pixel data"));

    if (!direct) {
        // The table has 2^bits entries unless the header names fewer; OS/2 1.x entries are
        // three bytes. Entries that the file does not hold, and those the pixels may point at
        // beyond a short table, are black.
        const int entryBytes = core ? 3 : 4;
        const quint32 entries = 1u << m_bits;
        const quint32 count = colorsUsed == 0 ? entries : std::min<quint32>(colorsUsed, entries);
        const qint64 tableEnd = offsetGiven ? qint64(offset) : size;
        const qint64 present = std::max<qint64>(0, (tableEnd - tableAt) / entryBytes);
        readColorTable(tableAt, entryBytes, quint32(std::min<qint64>(count, present)));
        m_colors.resize(entries, qRgb(0, 0, 0));
        if (!offsetGiven)
            tableAt += qint64(std::min<qint64>(count, present)) * entryBytes;
    }
    m_pixels = offsetGiven ? qint64(offset) : tableAt;
    if (m_pixels >= size)
        throw damaged(QStringLiteral("it holds no pixel data"));

    // Channels of whole bytes (the standard 24 and 32-bit layouts and most bit fields) are
    // read as bytes; sixteen-bit pixels have few enough values to look each one up.
    m_byteChannels =
        m_bits >= 24 && std::all_of(m_channels, m_channels + 3, [this](const Channel& c) {
            return c.max == 255 && c.shift % 8 == 0 && c.shift / 8 < m_bits / 8;
        });
    for (int c = 0; c < 3; ++c)
        m_channelBytes[c] = m_channels[c].shift / 8;
    if (m_bits == 16 && m_compression != Compression::Rle8) {
        m_colors16.resize(65536);
        for (quint32 v = 0; v < 65536; ++v)
            m_colors16[v] =
                qRgb(m_channels[0].value(v), m_channels[1].value(v), m_channels[2].value(v));
    }
}

QImage::Format BmpDecoder::format() const
{
    return m_bits > 8 ? QImage::Format_RGB32 : QImage::Format_Indexed8;
}

bool BmpDecoder::rowsStandAlone() const
{
    return m_compression == Compression::None || m_compression == Compression::BitFields;
}

qint64 BmpDecoder::rowStride() const
{
    return (qint64(m_width) * m_bits + 31) / 32 * 4;
}

qint64 BmpDecoder::rowOffset(int y) const
{
    return m_pixels + qint64(imageRow(y)) * rowStride();
}

void BmpDecoder::decodeRow(const uchar* in, qint64 present, uchar* out, int firstX, int stepX,
                           int count) const
{
    // The whole pixels the bytes hold; a row is never longer than its stride.
    const int pixels =
        int(std::min<qint64>(m_width, std::clamp<qint64>(present, 0, rowStride()) * 8 / m_bits));
    if (m_bits > 8)
        decodeDirectRow(in, pixels, reinterpret_cast<QRgb*>(out), firstX, stepX, count);
    else
        decodeIndexedRow(in, pixels, out, firstX, stepX, count);
}

void BmpDecoder::readColorTable(qsizetype at, int entryBytes, quint32 count)
{
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + at;
    m_colors.reserve(qsizetype(1) << m_bits);
    // Blue, green, red; a fourth byte is unused.
    for (quint32 i = 0; i < count; ++i, p += entryBytes)
        m_colors.append(qRgb(p[2], p[1], p[0]));
}

QImage BmpDecoder::decode() const
{
    Q_ASSERT(m_data.size() == m_fileSize);
    const bool direct = m_bits > 8;
    QImage image(m_width, m_height, direct ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull())
        throw Error(QStringLiteral("There is not enough memory for a picture of %1 x %2 pixels.")
                        .arg(m_width)
                        .arg(m_height));
    // Every pixel the file does not set is index 0, or black: RLE pictures start out so,
    // the row readers fill what the data does not reach.
    if (!direct)
        image.setColorTable(m_colors);
    if (m_compression == Compression::Rle8 || m_compression == Compression::Rle4) {
        image.fill(0);
        decodeRle(image);
    } else {
        const auto* data = reinterpret_cast<const uchar*>(m_data.constData());
        for (int y = 0; y < m_height; ++y) {
            const qint64 at = rowOffset(y);
            decodeRow(data + std::min<qint64>(at, m_data.size()), m_data.size() - at,
                      image.scanLine(y), 0, 1, m_width);
        }
    }
    return image;
}

void BmpDecoder::decodeRle(QImage& image) const
{
    const bool rle4 = m_compression == Compression::Rle4;
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData()) + m_pixels;
    const auto* end = reinterpret_cast<const uchar*>(m_data.constData()) + m_data.size();
    // x stays within 0..width: pixels a record puts beyond the row's end are dropped.
    int x = 0;
    qint64 y = 0; // rows in file order
    auto pixelOf = [rle4](const uchar* bytes, int i) {
        return rle4 ? uchar(i % 2 ? bytes[i / 2] & 0x0F : bytes[i / 2] >> 4) : bytes[i];
    };
    while (end - p >= 2 && y < m_height) {
        const int count = p[0], code = p[1];
        p += 2;
        uchar* line = image.scanLine(imageRow(int(y)));
        if (count > 0) { // a run of one index (two alternating ones in RLE4)
            const int n = std::min(count, m_width - x);
            for (int i = 0; i < n; ++i)
                line[x + i] = uchar(rle4 ? (i % 2 ? code & 0x0F : code >> 4) : code);
            x += n;
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            break;
        } else if (code == 2) { // move right and up
            if (end - p < 2)
                break;
            x = std::min(x + p[0], m_width);
            y += p[1];
            p += 2;
        } else { // that many pixels as they stand, padded to a whole 16-bit word
            const qint64 bytes = rle4 ? (code + 1) / 2 : code;
            const qint64 present = std::min<qint64>(bytes, end - p);
            const int n = std::min({code, m_width - x, int(rle4 ? present * 2 : present)});
            for (int i = 0; i < n; ++i)
                line[x + i] = pixelOf(p, i);
            x = std::min(x + code, m_width);
            p += std::min<qint64>((bytes + 1) & ~qint64(1), end - p);
        }
    }
}

void BmpDecoder::decodeRowRgb888(const uchar* in, qint64 present, uchar* out) const
{
    Q_ASSERT(m_byteChannels);
    const int bytesPerPixel = m_bits / 8;
    const int n =
        int(std::min<qint64>(m_width, std::clamp<qint64>(present, 0, rowStride()) / bytesPerPixel));
    const int red = m_channelBytes[0], green = m_channelBytes[1], blue = m_channelBytes[2];
    for (int x = 0; x < n; ++x, in += bytesPerPixel, out += 3) {
        out[0] = in[red];
        out[1] = in[green];
        out[2] = in[blue];
    }
    std::fill(out, out + 3 * qint64(m_width - n), uchar(0));
}

void BmpDecoder::decodeIndexedRow(const uchar* in, int present, uchar* out, int firstX, int stepX,
                                  int count) const
{
    if (m_bits == 8 && stepX == 1) {
        const int n = std::clamp(present - firstX, 0, count);
        std::copy_n(in + firstX, n, out);
        std::fill(out + n, out + count, uchar(0));
        return;
    }
    const int perByte = 8 / m_bits;
    const uchar lowBits = uchar(0xFF >> (8 - m_bits));
    for (int i = 0, x = firstX; i < count; ++i, x += stepX) {
        if (x >= present) {
            out[i] = 0;
            continue;
        }
        const int shift = 8 - m_bits * (x % perByte + 1);
        out[i] = uchar(in[x / perByte] >> shift) & lowBits;
    }
}

void BmpDecoder::decodeDirectRow(const uchar* in, int present, QRgb* out, int firstX, int stepX,
                                 int count) const
{
    const int bytesPerPixel = m_bits / 8;
    const int n = std::clamp((present - firstX + stepX - 1) / stepX, 0, count);
    const uchar* p = in + qint64(firstX) * bytesPerPixel;
    const qint64 step = qint64(stepX) * bytesPerPixel;
    if (m_byteChannels) {
        const int red = m_channelBytes[0], green = m_channelBytes[1], blue = m_channelBytes[2];
        for (int i = 0; i < n; ++i, p += step)
            out[i] = qRgb(p[red], p[green], p[blue]);
    } else if (m_bits == 16) {
        for (int i = 0; i < n; ++i, p += step)
            out[i] = m_colors16[le16(p)];
    } else {
        auto color = [this](quint32 v) {
            return qRgb(m_channels[0].value(v), m_channels[1].value(v), m_channels[2].value(v));
        };
        for (int i = 0; i < n; ++i, p += step)
            out[i] = color(m_bits == 24 ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16
                                        : le32(p));
    }
    std::fill(out + n, out + count, qRgb(0, 0, 0));
}

QImage decodeBmp(const QByteArray& data)
{
    return BmpDecoder(data).decode();
}

} // namespace tessaroo
