// SPDX-License-Identifier: GPL-3.0-or-later
// Our own reader of BMP files: every information header in use, palettes, bit fields and RLE.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

namespace tessaroo {

// Reads the headers when constructed and the pixels in decode(). Handles the 12-byte OS/2 1.x
// header, OS/2 2.x headers of 16 to 64 bytes, and the Windows headers of 40, 52, 56, 108 and
// 124 bytes; 1, 2, 4 and 8 bits a pixel with a colour table, 16, 24 and 32 bits a pixel with
// the standard layout or bit fields, RLE8 and RLE4; bottom-up and top-down rows.
//
// Pixels the file does not set (skipped by RLE deltas, line and bitmap ends, or missing
// because the data stops early) are colour index 0, or black without a colour table: the
// same pixels on every load. Alpha masks are read but not applied: the picture is opaque.
class BmpDecoder
{
public:
    // Throws Error when the data is no BMP, its headers are damaged, it uses a compression
    // this reader does not know, or it claims a picture beyond the limits of PictureLimits.h
    // (checked here, before any pixel memory is taken).
    explicit BmpDecoder(const QByteArray& data);

    QSize size() const { return {m_width, m_height}; }

    // Indexed8 for pictures with a colour table, RGB32 for the others.
    QImage decode() const;

private:
    enum class Compression { None, Rle8, Rle4, BitFields };

    // One colour channel of a 16, 24 or 32-bit pixel.
    struct Channel
    {
        quint32 mask = 0;
        int shift = 0;
        quint32 max = 0; // the mask shifted down: the channel's largest value
        void set(quint32 bits);
        int value(quint32 pixel) const;
    };

    void readColorTable(qsizetype at, int entryBytes, quint32 count);
    void decodeRle(QImage& image) const;
    int pixelsPresent(int row, qint64 stride, int bitsPerPixel) const;
    void decodeIndexedRows(QImage& image) const;
    void decodeDirectRows(QImage& image) const;
    int imageRow(int fileRow) const { return m_topDown ? fileRow : m_height - 1 - fileRow; }

    QByteArray m_data; // shared with the caller's copy, not duplicated
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bits = 0;
    Compression m_compression = Compression::None;
    Channel m_channels[3];
    QList<QRgb> m_colors;
    qsizetype m_pixels = 0; // where the pixel data starts
};

// The picture of a BMP file; throws Error as BmpDecoder does.
QImage decodeBmp(const QByteArray& data);

} // namespace tessaroo
