// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files written by the tests themselves: BMPs of every variant, JPEGs through libjpeg,
// multi-size icons and small WMFs, so that expected pixels are known without the code under test.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <vector>

namespace tessaroo::test {

// A deterministic picture with gradients, edges and every channel in play.
QImage testPattern(int width, int height);

struct JpegOptions
{
    enum class Ink { None, AdobeCmyk, PlainCmyk, Ycck };
    int quality = 90;
    bool progressive = false;
    bool subsample420 = false; // otherwise 4:4:4
    bool grey = false;
    Ink ink = Ink::None; // CMYK made from the RGB pixels with no black ink
};
QByteArray makeJpeg(const QImage& image, const JpegOptions& options = {});

// The JPEG with an application marker (0xE1 for Exif, 0xE2 for an ICC profile) of the given
// content (at most 65533 bytes) put right after its start marker.
QByteArray withJpegMarker(const QByteArray& jpeg, int marker, const QByteArray& content);

// Exif data whose first directory holds the one orientation entry (1 to 8), big-endian.
QByteArray exifOrientation(int orientation);

// An ICC profile as the markers that carry it, in order, for withJpegMarker(jpeg, 0xE2, ...).
QByteArrayList iccProfileMarkers(const QByteArray& profile);

// A JPEG of any size streamed from a pattern row by row, for pictures too large to hold twice.
// Returns false when the file cannot be written.
bool writeLargeJpeg(const QString& path, int width, int height, const JpegOptions& options = {});

enum class BmpVariant {
    Bpp1,
    Bpp4,
    Bpp8,
    Rle4,
    Rle8,
    Rgb555,
    Rgb565,
    Bpp24,
    Bpp24TopDown,
    Bpp32,
    Bpp32Fields,
    Os2Bpp8,
    Os2Bpp24
};
const char* bmpVariantName(BmpVariant variant);
// A BMP whose pixel (x, y) is palette[indices[y][x]].
QByteArray makeBmp(BmpVariant variant, const std::vector<std::vector<int>>& indices,
                   const std::vector<QRgb>& palette);

// The fields of a BMP file that the tests vary, written as given, unchecked.
struct BmpFields
{
    quint32 headerSize = 40; // 12 (OS/2 1.x), 16 to 64 (OS/2 2.x), 40, 52, 56, 108, 124
    int width = 0;
    int height = 0; // negative: rows top-down
    int bits = 8;
    quint32 compression = 0;   // 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    quint32 masks[4] = {};     // red, green, blue, alpha: in the header or after a 40-byte one
    std::vector<QRgb> palette; // three-byte entries after a 12-byte header, four otherwise
    quint32 colorsUsed = 0;
};
// A whole BMP file: file header, information header, masks, colour table, then pixels.
QByteArray bmpFile(const BmpFields& fields, const QByteArray& pixels);

// Raw pixel values (colour indices or packed bit-field values), top row first, packed at bits
// a pixel into rows of whole 4-byte words, bottom row first as BMP files keep them.
QByteArray bmpRows(int bits, const std::vector<std::vector<quint32>>& rows);

// An icon file holding the given images, each stored as a one-image icon written by Qt.
QByteArray makeIcon(const std::vector<QImage>& images);

// A Windows metafile with an Aldus placeable header, built record by record.
class WmfWriter
{
public:
    // The picture covers logical units origin..origin + (width, height) at unitsPerInch.
    WmfWriter(int width, int height, int unitsPerInch, QPoint origin = {});
    int createPen(int style, int width, QRgb color);
    int createBrush(int style, QRgb color, int hatch = 0);
    void select(int object);
    void rectangle(const QRect& box);
    void ellipse(const QRect& box);
    void setBackgroundMode(int mode);
    // escapement: the text's angle in tenths of a degree, counterclockwise.
    int createFont(int height, const char* face, int escapement = 0);
    void textOut(QPoint at, const QByteArray& text);
    void arc(const QRect& box, QPoint start, QPoint end);
    // A device-independent bitmap (a BMP file without its 14-byte file header) stretched
    // into dest.
    void stretchDib(const QRect& dest, int dibWidth, int dibHeight, const QByteArray& dib);
    void saveDc();
    void restoreDc(int which = -1);
    void deleteObject(int object);
    void setTextAlign(int align);
    void polyPolygon(const std::vector<QPolygon>& polygons);
    // Any record, its parameters given as 16-bit words.
    void record(quint16 function, const std::vector<qint16>& params,
                const QByteArray& tail = QByteArray());
    QByteArray finish();

private:
    int newObject(); // the lowest free slot, as Windows gives it
    QByteArray m_records;
    std::vector<bool> m_used;
    quint32 m_maxRecord = 3;
    int m_width, m_height, m_unitsPerInch;
    QPoint m_origin;
};

// The same file cut short, keeping the first fraction of its bytes.
QByteArray truncated(const QByteArray& data, double fraction);

} // namespace tessaroo::test
