// SPDX-License-Identifier: GPL-3.0-or-later
// The Exif orientation and the ICC profile of a JPEG file, read from its markers.
#include "formats/JpegMarkers.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace tessaroo {

namespace {

constexpr char kExifSignature[] = "Exif\0\0";     // 6 bytes
constexpr char kIccSignature[] = "ICC_PROFILE\0"; // 12 bytes, then the piece's number and count
constexpr int kIccHeader = 14;
constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;

// The marker readers take bytes straight from the source: the program's sources never
// suspend (at the end of the data they hand out an end marker), so more bytes are always
// there when asked for.
void fill(j_decompress_ptr cinfo)
{
    jpeg_source_mgr* source = cinfo->src;
    while (source->bytes_in_buffer == 0)
        (*source->fill_input_buffer)(cinfo);
}

void readBytes(j_decompress_ptr cinfo, unsigned char* out, long count)
{
    jpeg_source_mgr* source = cinfo->src;
    while (count > 0) {
        fill(cinfo);
        const long now = std::min(count, long(source->bytes_in_buffer));
        std::memcpy(out, source->next_input_byte, size_t(now));
        source->next_input_byte += now;
        source->bytes_in_buffer -= size_t(now);
        out += now;
        count -= now;
    }
}

void skipBytes(j_decompress_ptr cinfo, long count)
{
    if (count > 0)
        (*cinfo->src->skip_input_data)(cinfo, count);
}

// The bytes of the marker after its length field.
long markerLength(j_decompress_ptr cinfo)
{
    unsigned char length[2];
    readBytes(cinfo, length, 2);
    return std::max(0L, long(length[0]) * 256 + length[1] - 2);
}

// The orientation tag of the first picture's directory of Exif data (a TIFF structure).
int exifOrientation(const unsigned char* data, qint64 size)
{
    if (size < 8)
        return 1;
    bool little = false;
    if (data[0] == 'I' && data[1] == 'I')
        little = true;
    else if (!(data[0] == 'M' && data[1] == 'M'))
        return 1;
    const auto u16 = [&](qint64 at) {
        return little ? qFromLittleEndian<quint16>(data + at) : qFromBigEndian<quint16>(data + at);
    };
    const auto u32 = [&](qint64 at) {
        return little ? qFromLittleEndian<quint32>(data + at) : qFromBigEndian<quint32>(data + at);
    };
    if (u16(2) != 42)
        return 1;
    const qint64 directory = u32(4);
    if (directory + 2 > size)
        return 1;
    const int entries = u16(directory);
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + qint64(i) * 12;
        if (entry + 12 > size)
            break;
        if (u16(entry) != kOrientationTag)
            continue;
        if (u16(entry + 2) != kShortType || u32(entry + 4) < 1)
            return 1;
        const int value = u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

} // namespace

void JpegMarkers::clear()
{
    m_orientation = 1;
    m_sawExif = false;
    m_iccPieces = 0;
    m_iccBroken = false;
    m_icc.clear();
    m_iccRead.clear();
}

// APP1 holds Exif data or XMP; only the first Exif block counts, as in every viewer.
void JpegMarkers::readApp1(j_decompress_ptr cinfo)
{
    long length = markerLength(cinfo);
    if (m_sawExif || length < 6) {
        skipBytes(cinfo, length);
        return;
    }
    unsigned char signature[6];
    readBytes(cinfo, signature, 6);
    length -= 6;
    if (std::memcmp(signature, kExifSignature, 6) != 0) {
        skipBytes(cinfo, length);
        return;
    }
    m_sawExif = true;
    std::vector<unsigned char> exif(static_cast<size_t>(length));
    readBytes(cinfo, exif.data(), length);
    m_orientation = exifOrientation(exif.data(), length);
}

// A profile too large for one marker is cut into numbered pieces of at most 65519 bytes, at
// most 255 of them: 16 MB at most is kept.
void JpegMarkers::readApp2(j_decompress_ptr cinfo)
{
    long length = markerLength(cinfo);
    if (length < kIccHeader) {
        skipBytes(cinfo, length);
        return;
    }
    unsigned char header[kIccHeader];
    readBytes(cinfo, header, kIccHeader);
    length -= kIccHeader;
    if (std::memcmp(header, kIccSignature, 12) != 0) {
        skipBytes(cinfo, length);
        return;
    }
    const int piece = header[12];
    const int pieces = header[13];
    if (m_iccPieces == 0 && pieces > 0) {
        m_iccPieces = pieces;
        m_icc.assign(size_t(pieces), QByteArray());
        m_iccRead.assign(size_t(pieces), false);
    }
    if (piece < 1 || piece > pieces || pieces != m_iccPieces || m_iccRead[size_t(piece - 1)]) {
        m_iccBroken = true;
        skipBytes(cinfo, length);
        return;
    }
    QByteArray& data = m_icc[size_t(piece - 1)];
    data.resize(qsizetype(length));
    readBytes(cinfo, reinterpret_cast<unsigned char*>(data.data()), length);
    m_iccRead[size_t(piece - 1)] = true;
}

QByteArray JpegMarkers::iccProfile() const
{
    if (m_iccBroken || m_icc.empty())
        return {};
    QByteArray profile;
    for (size_t i = 0; i < m_icc.size(); ++i) {
        if (!m_iccRead[i])
            return {};
        profile += m_icc[i];
    }
    return profile;
}

UprightMap::UprightMap(int orientation, QSize stored)
{
    const int right = stored.width() - 1;
    const int bottom = stored.height() - 1;
    upright = swapsSides(orientation) ? stored.transposed() : stored;
    switch (orientation) {
    case 2:
        origin = {right, 0}, alongRow = {-1, 0}, alongColumn = {0, 1};
        break;
    case 3:
        origin = {right, bottom}, alongRow = {-1, 0}, alongColumn = {0, -1};
        break;
    case 4:
        origin = {0, bottom}, alongRow = {1, 0}, alongColumn = {0, -1};
        break;
    case 5:
        origin = {0, 0}, alongRow = {0, 1}, alongColumn = {1, 0};
        break;
    case 6:
        origin = {0, bottom}, alongRow = {0, -1}, alongColumn = {1, 0};
        break;
    case 7:
        origin = {right, bottom}, alongRow = {0, -1}, alongColumn = {-1, 0};
        break;
    case 8:
        origin = {right, 0}, alongRow = {0, 1}, alongColumn = {-1, 0};
        break;
    default:
        origin = {0, 0}, alongRow = {1, 0}, alongColumn = {0, 1};
        break;
    }
}

QImage uprightImage(QImage stored, int orientation)
{
    if (orientation < 2 || orientation > 8 || stored.isNull())
        return stored;
    const UprightMap map(orientation, stored.size());
    QImage upright(map.upright, stored.format());
    if (upright.isNull())
        return {};
    const auto* pixels = reinterpret_cast<const QRgb*>(stored.constBits());
    const qsizetype stride = stored.bytesPerLine() / 4;
    const qsizetype step = map.alongRow.y() * stride + map.alongRow.x();
    for (int y = 0; y < map.upright.height(); ++y) {
        const QPoint first = map.origin + y * map.alongColumn;
        const QRgb* from = pixels + first.y() * stride + first.x();
        auto* line = reinterpret_cast<QRgb*>(upright.scanLine(y));
        for (int x = 0; x < map.upright.width(); ++x, from += step)
            line[x] = *from;
    }
    return upright;
}

} // namespace tessaroo
