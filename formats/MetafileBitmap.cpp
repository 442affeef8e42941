// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps embedded in metafiles, decoded as BMP files once a file header is put in front.
#include "formats/MetafileBitmap.h"

#include "formats/BmpDecoder.h"
#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace tessaroo {

bool dibSize(const uchar* dib, qint64 length, qint64& width, qint64& height)
{
    if (length < 12)
        return false;
    const quint32 headerSize = qFromLittleEndian<quint32>(dib);
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(dib + 4);
        height = qFromLittleEndian<quint16>(dib + 6);
        return true;
    }
    if (headerSize < 40 || length < 40)
        return false;
    width = qFromLittleEndian<qint32>(dib + 4);
    height = std::abs(qint64(qFromLittleEndian<qint32>(dib + 8)));
    return true;
}

bool dibPixelsFit(const uchar* info, qint64 infoLength, qint64 bitsLength)
{
    qint64 width = 0, height = 0;
    if (!info || !dibSize(info, infoLength, width, height))
        return true; // no bitmap to speak of: the decoder refuses it
    const quint32 headerSize = qFromLittleEndian<quint32>(info);
    const int bits = qFromLittleEndian<quint16>(info + (headerSize == 12 ? 10 : 14));
    const quint32 compression = headerSize == 12 ? 0 : qFromLittleEndian<quint32>(info + 16);
    if (compression != 0 && compression != 3 && compression != 6)
        return true;
    const qint64 stride = (std::max<qint64>(width, 0) * bits + 31) / 32 * 4;
    return stride * height <= std::max<qint64>(bitsLength, 0);
}

namespace {

// The pixels' offset within the DIB: its header, then its colours.
qint64 pixelsOffset(const uchar* dib)
{
    const quint32 headerSize = qFromLittleEndian<quint32>(dib);
    qint64 paletteBytes = 0;
    if (headerSize == 12) {
        const int bits = qFromLittleEndian<quint16>(dib + 10);
        paletteBytes = bits <= 8 ? 3 * (qint64(1) << bits) : 0;
    } else {
        const int bits = qFromLittleEndian<quint16>(dib + 14);
        const quint32 compression = qFromLittleEndian<quint32>(dib + 16);
        const quint32 used = qFromLittleEndian<quint32>(dib + 32);
        const qint64 colours = used ? qint64(used) : (bits <= 8 ? qint64(1) << bits : 0);
        paletteBytes = 4 * std::min<qint64>(colours, 256);
        if (headerSize == 40 && compression == 3)
            paletteBytes += 12; // the three bit-field masks follow a short header
    }
    return headerSize + paletteBytes;
}

// The one place embedded bitmaps are decoded: a BMP file put together in memory, read by our
// BMP reader within the program's own limit (checked from the header first), so pixels the
// bitmap does not set come out the same on every load.
QImage decodeBmpFile(const uchar* info, qint64 infoLength, qint64 pixelsAt, const uchar* bits,
                     qint64 bitsLength)
{
    qint64 width = 0, height = 0;
    if (!info || !dibSize(info, infoLength, width, height) || infoLength + bitsLength > 0x7fff0000)
        return {};
    try {
        checkPictureSize(width, height);
    } catch (const Error&) {
        return {};
    }
    if (!dibPixelsFit(info, infoLength, bits ? bitsLength : infoLength - pixelsAt))
        return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + infoLength + bitsLength), file.data() + 2);
    qToLittleEndian<quint32>(quint32(14 + pixelsAt), file.data() + 10);
    file.append(reinterpret_cast<const char*>(info), qsizetype(infoLength));
    if (bits)
        file.append(reinterpret_cast<const char*>(bits), qsizetype(bitsLength));
    try {
        return decodeBmp(file);
    } catch (const Error&) {
        return {};
    }
}

} // namespace

bool dibPixelsFit(const uchar* dib, qint64 length)
{
    qint64 width = 0, height = 0;
    if (!dib || !dibSize(dib, length, width, height))
        return true;
    return dibPixelsFit(dib, length, length - pixelsOffset(dib));
}

QImage decodeDib(const uchar* dib, qint64 length)
{
    qint64 width = 0, height = 0;
    if (!dib || !dibSize(dib, length, width, height))
        return {};
    return decodeBmpFile(dib, length, pixelsOffset(dib), nullptr, 0);
}

QImage decodeDib(const uchar* info, qint64 infoLength, const uchar* bits, qint64 bitsLength)
{
    if (!info || infoLength < 12)
        return {};
    return decodeBmpFile(info, infoLength, infoLength, bits, bitsLength);
}

} // namespace tessaroo
