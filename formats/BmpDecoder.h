// SPDX-License-Identifier: GPL-3.0-or-later
// Our own reader of BMP files: every information header in use, palettes, bit fields and RLE.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <vector>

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
    // The bytes any header and colour table can take: a decoder made from a file's first
    // kHeaderBytes bytes reads the headers of the whole file.
    static constexpr qsizetype kHeaderBytes = 4096;

    // Reads the headers of a file of fileSize bytes (data.size() when -1) from data, its first
    // bytes: the whole file, or at least kHeaderBytes of it. Throws Error when the data is no
    // BMP, its headers are damaged, it uses a compression this reader does not know, or it
    // claims a picture beyond the limits of PictureLimits.h (checked here, before any pixel
    // memory is taken).
    explicit BmpDecoder(const QByteArray& data, qint64 fileSize = -1);

    QSize size() const { return {m_width, m_height}; }
    // Indexed8 for pictures with a colour table, RGB32 for the others.
    QImage::Format format() const;
    // The colour table of an Indexed8 picture, always 2^bits entries; empty for the others.
    const QList<QRgb>& colorTable() const { return m_colors; }

    // The whole picture; needs the decoder made from the whole file.
    QImage decode() const;

    // Uncompressed pictures: each row is read on its own, from its own bytes in the file.
    bool rowsStandAlone() const;
    // Where picture row y (0 at the top) starts in the file, and the bytes each row takes.
    qint64 rowOffset(int y) const;
    qint64 rowStride() const;
    // Decodes `count` pixels of a row of an uncompressed picture, those at firstX, firstX +
    // stepX, ..., from the row's bytes in the file (`present` of them: fewer than
    // rowStride() where the file ends inside the row, none past its end) into out: one byte
    // each for Indexed8, one QRgb each for RGB32. Pixels the file does not hold are index 0,
    // or black.
    void decodeRow(const uchar* in, qint64 present, uchar* out, int firstX, int stepX,
                   int count) const;
    // Pictures of 24 or 32 bits a pixel whose channels are whole bytes (the usual layouts):
    // their rows can also be decoded as bytes of red, green and blue.
    bool rgb888Rows() const { return m_byteChannels; }
    // A whole row of such a picture, as decodeRow reads it, into 3 bytes a pixel in the order
    // of QImage::Format_RGB888.
    void decodeRowRgb888(const uchar* in, qint64 present, uchar* out) const;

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
    void decodeIndexedRow(const uchar* in, int present, uchar* out, int firstX, int stepX,
                          int count) const;
    void decodeDirectRow(const uchar* in, int present, QRgb* out, int firstX, int stepX,
                         int count) const;
    int imageRow(int fileRow) const { return m_topDown ? fileRow : m_height - 1 - fileRow; }

    QByteArray m_data; // shared with the caller's copy, not duplicated
    qint64 m_fileSize = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bits = 0;
    Compression m_compression = Compression::None;
    Channel m_channels[3];
    QList<QRgb> m_colors;
    bool m_byteChannels = false;  // 24 and 32-bit pixels whose channels are whole bytes
    int m_channelBytes[3] = {};   // where those bytes are in a pixel: red, green, blue
    std::vector<QRgb> m_colors16; // every 16-bit pixel's colour
    qint64 m_pixels = 0;          // where the pixel data starts
};

// The picture of a BMP file; throws Error as BmpDecoder does.
QImage decodeBmp(const QByteArray& data);

} // namespace tessaroo
