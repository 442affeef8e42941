// SPDX-License-Identifier: GPL-3.0-or-later
// Crafted JPEG, PNG, TIFF and WebP files, most patched from small files that other programs
// wrote.
#include "hostile_files.h"

#include "picture_makers.h"

#include <QFile>
#include <QtEndian>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <libdeflate.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessaroo::test {

namespace {

const QByteArray kStartOfScan("\xFF\xDA", 2);
const QByteArray kEndOfImage("\xFF\xD9", 2);

} // namespace

// Builds a real 16 × 16 progressive 4:2:0 JPEG, then rewrites only the frame header's size, so the
// scan data stays 16 × 16 while the header claims width × height.
QByteArray progressiveClaiming(int width, int height, bool grey)
{
    JpegOptions options;
    options.progressive = true;
    options.grey = grey;
    options.subsample420 = true;
    QByteArray jpeg = makeJpeg(testPattern(16, 16), options);
    // The progressive frame header: FF C2, length, precision, then height and width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    if (frame < 0)
        throw std::logic_error("no progressive frame header");
    // Height and width are written big-endian in two bytes each, so only the low 16 bits survive:
    // 70000 (0x11170) is written as 0x11 0x70 and claims 4464.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

// Appends copies of the last scan header, with no scan data after them, just before the
// end-of-image marker, until the file holds `scans` headers in all. With 10 existing and scans =
// 1000, it adds 990; with scans at or below the existing count, it adds none.
QByteArray withEmptyScans(const QByteArray& progressive, int scans)
{
    int existing = 0;
    for (qsizetype at = progressive.indexOf(kStartOfScan); at >= 0;
         at = progressive.indexOf(kStartOfScan, at + 2))
        ++existing;
    const qsizetype last = progressive.lastIndexOf(kStartOfScan);
    // The big-endian length after the marker counts itself but not the two marker bytes, hence 2 +
    // length.
    const int length = (uchar(progressive[last + 2]) << 8) | uchar(progressive[last + 3]);
    const QByteArray header = progressive.mid(last, 2 + length);
    QByteArray out = progressive.left(progressive.lastIndexOf(kEndOfImage));
    out += header.repeated(std::max(0, scans - existing));
    out += kEndOfImage;
    return out;
}

// Inserts comment segments right after the two start-of-image bytes until the total reaches
// `bytes`. Each segment adds 65537 bytes, so the result can overshoot by up to 65536. A JPEG
// already that long is returned unchanged.
QByteArray paddedTo(const QByteArray& jpeg, qint64 bytes)
{
    QByteArray comments;
    while (jpeg.size() + comments.size() < bytes) {
        const int length = 65535; // the segment's length counts its two length bytes
        comments += QByteArray("\xFF\xFE", 2);
        comments += char(length >> 8);
        comments += char(length & 0xFF);
        comments += QByteArray(length - 2, ' ');
    }
    return jpeg.left(2) + comments + jpeg.mid(2);
}

QByteArray pngClaiming(const QByteArray& png, quint32 width, quint32 height)
{
    // The signature, then IHDR: length, type, width, height, ..., and the CRC of type and data.
    if (png.size() < 33 || png.mid(12, 4) != "IHDR")
        throw std::logic_error("no PNG header");
    QByteArray out = png;
    qToBigEndian(width, out.data() + 16);
    qToBigEndian(height, out.data() + 20);
    // The CRC covers the 4 type bytes and 13 data bytes starting at offset 12, and must be
    // recomputed after the size change or the chunk no longer checks.
    const quint32 crc = quint32(libdeflate_crc32(0, out.constData() + 12, 17));
    qToBigEndian(crc, out.data() + 29);
    return out;
}

QByteArray tiffClaiming(quint32 width, quint32 height)
{
    // A little-endian TIFF header, followed by one directory and then 16 bytes of pixel data.
    QByteArray out("II*\0", 4);
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    u32(8); // the directory follows the header
    const struct
    {
        quint16 tag, type;
        quint32 value;
    } entries[] = {
        {256, 4, width},  // ImageWidth, LONG
        {257, 4, height}, // ImageLength
        {258, 3, 8},      // BitsPerSample, SHORT
        {259, 3, 1},      // Compression: none
        {262, 3, 1},      // PhotometricInterpretation: black is zero
        {273, 4, 0},      // StripOffsets, set below
        {277, 3, 1},      // SamplesPerPixel
        {278, 4, height}, // RowsPerStrip: one strip
        {279, 4, 16},     // StripByteCounts: far less than the picture needs
    };
    // Nine entries, each 12 bytes: tag, type, a count of 1 and a four-byte value field.
    const quint32 count = sizeof entries / sizeof entries[0];
    // The pixels follow the 8-byte header, the 2-byte entry count, 9 × 12 entry bytes and the
    // 4-byte next-directory offset: 8 + 2 + 108 + 4 = 122.
    const quint32 dataOffset = 8 + 2 + count * 12 + 4;
    u16(quint16(count));
    for (const auto& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(1);
        // A SHORT value fills the first two bytes of the four-byte field, with zero padding after
        // it.
        if (e.type == 3) {
            u16(quint16(e.value));
            u16(0);
        } else {
            u32(e.tag == 273 ? dataOffset : e.value);
        }
    }
    u32(0); // no further directory
    // 16 bytes of data against a claimed width × height of 8-bit samples in one strip.
    out.append(QByteArray(16, '\x80'));
    return out;
}

QByteArray webpClaiming(const QByteArray& webp, int width, int height)
{
    // RIFF header, "VP8L", chunk size, the signature byte 0x2F, then 14 bits of width - 1 and
    // 14 bits of height - 1, least significant first, an alpha bit and a 3-bit version.
    if (webp.size() < 25 || webp.mid(12, 4) != "VP8L" || quint8(webp[20]) != 0x2F)
        throw std::logic_error("no lossless WebP header");
    QByteArray out = webp;
    quint32 bits = qFromLittleEndian<quint32>(out.constData() + 21);
    // Clears the 28 size bits and keeps the alpha bit and version in the top 4. Each value fits
    // the 14 bits only from 1 to 16384, e.g. 16384 becomes 0x3FFF.
    bits &= ~quint32(0x0FFFFFFF);
    bits |= quint32(width - 1) | (quint32(height - 1) << 14);
    qToLittleEndian(bits, out.data() + 21);
    return out;
}

QByteArray pngWithTextChunks(const QByteArray& png, int chunks, int textBytes)
{
    // The last 12 bytes are the IEND chunk: 4 length bytes, "IEND" and 4 CRC bytes.
    if (png.size() < 45 || png.right(8).left(4) != "IEND")
        throw std::logic_error("no PNG ending in IEND");
    // Keyword, its zero byte, the compression method (0, deflate), then zlib data.
    const QByteArray text(textBytes, 'a');
    std::vector<char> packed(libdeflate_zlib_compress_bound(nullptr, size_t(textBytes)));
    // Level 12 is libdeflate's strongest, so a long run of 'a' packs into few bytes that inflate
    // back to textBytes each.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
    const size_t size = libdeflate_zlib_compress(compressor, text.constData(), text.size(),
                                                 packed.data(), packed.size());
    libdeflate_free_compressor(compressor);
    const QByteArray data =
        QByteArray("zTXtComment\0\0", 14) + QByteArray(packed.data(), qsizetype(size));
    QByteArray chunk(4, '\0');
    // The length field excludes the 4 type bytes at the start of data, while the CRC below covers
    // type and data together.
    qToBigEndian(quint32(data.size() - 4), chunk.data());
    chunk += data;
    char crc[4];
    qToBigEndian(quint32(libdeflate_crc32(0, data.constData(), size_t(data.size()))), crc);
    chunk.append(crc, 4);
    // All copies go before IEND, so the file still ends in its original final chunk.
    QByteArray out = png.left(png.size() - 12);
    out.reserve(out.size() + chunk.size() * chunks + 12);
    for (int i = 0; i < chunks; ++i)
        out += chunk;
    return out + png.right(12);
}

QByteArray animatedWebpClaiming(const QByteArray& stillWebp, int width, int height)
{
    if (stillWebp.size() < 25 || stillWebp.mid(12, 4) != "VP8L")
        throw std::logic_error("no lossless WebP");
    // The VP8L chunk's little-endian size, read so the whole chunk can be copied as an animation
    // frame.
    const quint32 frameBytes = qFromLittleEndian<quint32>(stillWebp.constData() + 16);
    // The chunk header, its data and one pad byte when the size is odd, as RIFF chunks are padded
    // to even length.
    const QByteArray frame = stillWebp.mid(12, 8 + qsizetype(frameBytes + (frameBytes & 1)));
    const quint32 bits = qFromLittleEndian<quint32>(stillWebp.constData() + 21);
    // The still image's own size, decoded from the same 14-bit fields that webpClaiming writes, so
    // the frame keeps its true size while the canvas claims width × height.
    const int frameWidth = int(bits & 0x3FFF) + 1;
    const int frameHeight = int((bits >> 14) & 0x3FFF) + 1;
    // Stores value − 1 in three little-endian bytes, so 1 to 16777216 fit.
    const auto u24 = [](int value) {
        const quint32 v = quint32(value - 1);
        return QByteArray() + char(v & 0xFF) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF);
    };
    const auto chunk = [](const char* type, const QByteArray& data) {
        char size[4];
        qToLittleEndian(quint32(data.size()), size);
        return QByteArray(type, 4) + QByteArray(size, 4) + data;
    };
    // VP8X: the animation flag, canvas width - 1 and height - 1 in 24 bits each.
    const QByteArray header = QByteArray("\x02\0\0\0", 4) + u24(width) + u24(height);
    // ANIM: background colour and loop count; ANMF: offset, size, duration, flags, the frame.
    const QByteArray anim("\0\0\0\0\0\0", 6);
    const QByteArray anmf = QByteArray(6, '\0') + u24(frameWidth) + u24(frameHeight) +
                            QByteArray("\x64\0\0\0", 4) + frame;
    const QByteArray body =
        QByteArray("WEBP") + chunk("VP8X", header) + chunk("ANIM", anim) + chunk("ANMF", anmf);
    char size[4];
    qToLittleEndian(quint32(body.size()), size);
    // The RIFF size counts everything after the size field, "WEBP" included.
    return QByteArray("RIFF") + QByteArray(size, 4) + body;
}

namespace {

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

using EmfRecords = EmfRecordWriter;

// A BITMAPINFOHEADER of a bottom-up bitmap.
QByteArray dibHeader(int width, int height, int bits, quint32 compression)
{
    QByteArray header;
    put32(header, 40);
    put32(header, quint32(width));
    put32(header, quint32(height));
    header.append(char(1)).append(char(0)).append(char(bits)).append(char(0));
    put32(header, compression);
    for (int i = 0; i < 5; ++i)
        put32(header, 0);
    return header;
}

QByteArray pixels24(int width, int height, QRgb color)
{
    // Rows are padded to a multiple of 4 bytes: width 10 needs 30 bytes, padded to 32.
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray bits(qsizetype(stride) * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* p = bits.data() + qsizetype(y) * stride + 3 * x;
            // Each pixel is stored as blue, green, red.
            p[0] = char(qBlue(color));
            p[1] = char(qGreen(color));
            p[2] = char(qRed(color));
        }
    return bits;
}

// A text record (ExtTextOutW) of the characters at a point.
void emfText(EmfRecords& emf, QPoint at, const QString& text)
{
    // The text as UTF-16 little-endian with no terminator; record pads it to a multiple of 4.
    QByteArray string;
    for (QChar c : text) {
        char b[2];
        qToLittleEndian(c.unicode(), b);
        string.append(b, 2);
    }
    // bounds, graphics mode, scales, then the text: reference, count, offset of the string
    // (76 from the record's start), options (no rectangle), an empty rectangle, no spacing.
    emf.record(84,
               {0, 0, 0, 0, 1, 0, 0, at.x(), at.y(), qint32(text.size()), 76, 0x100, 0, 0, 0, 0, 0},
               string);
}

// ExtCreateFontIndirectW of a face, as handle, with the full size Windows writes.
void emfFont(EmfRecords& emf, quint32 handle, const QString& face)
{
    std::vector<qint32> words{qint32(handle), -12, 0, 0, 0, 400, 0, 0};
    // 64 bytes hold 32 UTF-16 units. At most 31 characters are copied, so a zero unit always ends
    // the name.
    QByteArray name(64, '\0');
    for (int i = 0; i < face.size() && i < 31; ++i)
        qToLittleEndian(face[i].unicode(), name.data() + 2 * i);
    // Adds 232 zero bytes, giving a record of 8 + 32 + 64 + 232 = 336 bytes.
    name.append(QByteArray(332 - 12 - 28 - 64 + 4, '\0'));
    emf.record(82, words, name);
}

QByteArray clipStates()
{
    EmfRecords emf;
    std::vector<QRect> grid;
    // 2500 rectangles of 2 × 1 at steps of 4 across and 2 down, so no two touch.
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            grid.emplace_back(4 * i, 2 * j, 2, 1);
    emf.clipRegion(grid, 5);
    emf.solidBrush(1, qRgb(200, 30, 30));
    // The region is set once, and then each of 9000 rectangles sits between a record 33 and a
    // record 34 with −1.
    for (int i = 0; i < 9000; ++i) {
        emf.record(33, {});
        emf.rectangle(QRect(i % 180, (i / 180) % 90, 20, 10));
        emf.record(34, {-1});
    }
    return emf.finish();
}

QByteArray excludedRects(int count, bool drawBetween)
{
    EmfRecords emf;
    emf.solidBrush(1, qRgb(30, 30, 200));
    for (int i = 0; i < count; ++i) {
        // One-pixel rectangles on 60 columns 3 pixels apart, and rows 2 pixels apart that wrap
        // after 50 rows. With drawBetween, a full 200 × 100 rectangle follows each one.
        emf.record(29,
                   {(i % 60) * 3, (i / 60) * 2 % 100, (i % 60) * 3 + 1, (i / 60) * 2 % 100 + 1});
        if (drawBetween)
            emf.rectangle(QRect(0, 0, 200, 100));
    }
    emf.rectangle(QRect(0, 0, 200, 100));
    return emf.finish();
}

QByteArray xorRegions(int regions, int rects)
{
    EmfRecords emf;
    emf.solidBrush(1, qRgb(30, 160, 30));
    for (int k = 0; k < regions; ++k) {
        std::vector<QRect> part;
        for (int i = 0; i < rects; ++i)
            part.emplace_back((i * 7 + k) % 197, (i * 3 + k) % 97, 3, 3);
        emf.clipRegion(part, 3);
        emf.rectangle(QRect(0, 0, 200, 100));
    }
    return emf.finish();
}

QByteArray manyClipRects(int count)
{
    EmfRecords emf;
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back(i % 400 / 2, i / 400 % 100, 1, 1);
    emf.clipRegion(rects, 5);
    emf.solidBrush(1, qRgb(160, 30, 160));
    emf.rectangle(QRect(0, 0, 200, 100));
    return emf.finish();
}

std::vector<QPoint> zigzag(int count, int height = 100)
{
    std::vector<QPoint> points;
    points.reserve(size_t(count));
    // x spreads over 0 to 199 while y alternates between 0 and height. For count 4 the points are
    // (0,0), (50,100), (100,0), (150,100).
    for (int i = 0; i < count; ++i)
        points.emplace_back(i * 200 / count, i % 2 ? height : 0);
    return points;
}

QByteArray clipPathOf(int points)
{
    EmfRecords emf;
    emf.record(59, {});
    // The zigzag goes between records 59 and 60 with 16-bit coordinates. A record 67 with mode 5
    // comes before the brush and the full rectangle.
    emf.points(86, zigzag(points), true);
    emf.record(60, {});
    emf.record(67, {5});
    emf.solidBrush(1, qRgb(200, 120, 30));
    emf.rectangle(QRect(0, 0, 200, 100));
    return emf.finish();
}

QByteArray patternFills(int fills)
{
    EmfRecords emf;
    const QByteArray header = dibHeader(16, 16, 24, 0);
    const QByteArray bits = pixels24(16, 16, qRgb(30, 90, 200));
    for (int i = 0; i < fills; ++i) {
        // The 8-byte record head plus six words puts the bitmap header at offset 32 and the pixels
        // at 72 = 32 + 40, with 16 × 48 = 768 pixel bytes.
        emf.record(94, {1, 0, 32, 40, 72, qint32(bits.size())}, header + bits);
        emf.record(37, {1});
        emf.rectangle(QRect(i % 190, i % 90, 10, 10));
        emf.record(37, {qint32(0x80000000u)});
        emf.record(40, {1});
    }
    return emf.finish();
}

QByteArray pathPoints(int count)
{
    EmfRecords emf;
    emf.solidBrush(1, qRgb(30, 30, 30));
    emf.record(59, {});
    emf.record(27, {0, 0});
    // Starts from the (0, 0) of record 27 and uses 32-bit coordinates, since `small` is false.
    emf.points(6, zigzag(count), false); // PolylineTo
    emf.record(60, {});
    emf.record(63, {0, 0, 200, 100}); // StrokeAndFillPath
    return emf.finish();
}

QByteArray largeBeziers(int curves)
{
    EmfRecords emf;
    std::vector<QPoint> points{{100, 50}};
    for (int i = 0; i < curves; ++i) {
        // Both control points lie a million or more pixels outside the 200 × 100 frame while each
        // end point stays inside. 40000 curves make 1 + 3 × 40000 = 120001 points.
        const int far = 1'000'000 + i;
        points.emplace_back(-far, far);
        points.emplace_back(far, -far);
        points.emplace_back(100 + i % 50, 50);
    }
    emf.points(2, points, false); // PolyBezier
    return emf.finish();
}

QByteArray manyRectangles(int count)
{
    EmfRecords emf;
    emf.solidBrush(1, qRgb(90, 30, 30));
    // 10 × 10 squares stepping across 190 x positions, then down 90 rows before they wrap.
    for (int i = 0; i < count; ++i)
        emf.rectangle(QRect(i % 190, i / 190 % 90, 10, 10));
    return emf.finish();
}

QByteArray emfTexts(int count)
{
    EmfRecords emf;
    for (int i = 0; i < count; ++i)
        emfText(emf, QPoint(i % 180, i / 180 % 90), QStringLiteral("Hi"));
    return emf.finish();
}

QByteArray emfFontNames(int count)
{
    EmfRecords emf;
    // Handle 1 gets a new face name each time. A record 37 with handle 1 comes before the text and
    // one with a stock font after it, then a record 40 on handle 1, so 20000 distinct names pass
    // through one handle.
    for (int i = 0; i < count; ++i) {
        emfFont(emf, 1, QStringLiteral("No Such Font %1").arg(i));
        emf.record(37, {1});
        emfText(emf, QPoint(i % 180, i / 180 % 90), QStringLiteral("A"));
        emf.record(37, {qint32(0x8000000Du)}); // a stock font
        emf.record(40, {1});
    }
    return emf.finish();
}

QByteArray wmfTexts(int count)
{
    WmfWriter wmf(200, 100, 96);
    for (int i = 0; i < count; ++i)
        wmf.textOut(QPoint(i % 180, i / 180 % 90), "Hi");
    return wmf.finish();
}

QByteArray wmfFontNames(int count)
{
    WmfWriter wmf(200, 100, 96);
    // Each unknown face is created, selected, used for one letter and deleted, so only one font
    // exists at a time.
    for (int i = 0; i < count; ++i) {
        const QByteArray face = "No Such Font " + QByteArray::number(i);
        const int font = wmf.createFont(12, face.constData());
        wmf.select(font);
        wmf.textOut(QPoint(i % 180, i / 180 % 90), "A");
        wmf.deleteObject(font);
    }
    return wmf.finish();
}

// A pattern brush of an 8-bit RLE bitmap claiming 4000 × 4000 pixels from a few runs.
QByteArray wmfRlePattern()
{
    WmfWriter wmf(200, 100, 96);
    QByteArray dib = dibHeader(4000, 4000, 8, 1);
    for (int i = 0; i < 256; ++i)
        put32(dib, quint32(i * 0x010101));
    // 1000 runs of 255 pixels each cover 255000 pixels against the 16,000,000 claimed.
    for (int i = 0; i < 1000; ++i)
        dib.append(char(0xFF)).append(char(i & 0xFF)); // runs of 255 pixels
    dib.append(char(0)).append(char(1));               // end of the bitmap
    wmf.record(0x0142, {5, 0}, dib);                   // DIBCREATEPATTERNBRUSH, object 0
    wmf.select(0);
    wmf.rectangle(QRect(0, 0, 200, 100));
    return wmf.finish();
}

QByteArray shortBitmap(int width, int height)
{
    // Four bytes of pixels against the width × height × 3 the header claims.
    return dibHeader(width, height, 24, 0) + QByteArray(4, '\x7f');
}

} // namespace

void EmfRecordWriter::record(quint32 type, const std::vector<qint32>& words, QByteArray tail)
{
    // Pads the tail to a multiple of 4. The size field counts the 8 bytes of type and size, the
    // words and the padded tail; a rectangle, for example, is 8 + 16 = 24 bytes.
    while (tail.size() % 4)
        tail.append('\0');
    put32(m_records, type);
    put32(m_records, quint32(8 + 4 * words.size() + tail.size()));
    for (qint32 w : words)
        put32(m_records, quint32(w));
    m_records.append(tail);
    // finish writes this count into the header.
    ++m_count;
}

void EmfRecordWriter::rectangle(const QRect& box)
{
    // QRect's right and bottom are inclusive, so one is added: QRect(10, 10, 60, 80) becomes 10,
    // 10, 70, 90.
    record(43, {box.left(), box.top(), box.right() + 1, box.bottom() + 1});
}

void EmfRecordWriter::ellipse(const QRect& box)
{
    record(42, {box.left(), box.top(), box.right() + 1, box.bottom() + 1});
}

void EmfRecordWriter::solidBrush(quint32 handle, QRgb color)
{
    // The colour is packed red in the low byte, then green, then blue. The record 37 with the same
    // handle follows, so each call writes two records.
    record(39,
           {qint32(handle), 0, qint32(qRed(color) | qGreen(color) << 8 | qBlue(color) << 16), 0});
    record(37, {qint32(handle)});
}

void EmfRecordWriter::clipRegion(const std::vector<QRect>& rects, int mode)
{
    QByteArray data;
    // The region header: its own 32 bytes, type 1, the rectangle count and their byte size, then
    // bounds fixed at 0, 0, 200, 100.
    put32(data, 32);
    put32(data, 1);
    put32(data, quint32(rects.size()));
    put32(data, quint32(16 * rects.size()));
    for (int v : {0, 0, 200, 100})
        put32(data, quint32(v));
    for (const QRect& r : rects)
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            put32(data, quint32(v));
    // The words are the region's byte size and the mode, and the region data follows.
    record(75, {qint32(data.size()), mode}, data);
}

void EmfRecordWriter::points(quint32 type, const std::vector<QPoint>& points, bool small)
{
    QByteArray data;
    for (const QPoint& p : points) {
        if (small) {
            char b[4];
            // Small points keep only 16 bits per coordinate, so values outside −32768 to 32767
            // wrap.
            qToLittleEndian(quint16(qint16(p.x())), b);
            qToLittleEndian(quint16(qint16(p.y())), b + 2);
            data.append(b, 4);
        } else {
            put32(data, quint32(p.x()));
            put32(data, quint32(p.y()));
        }
    }
    // Each point record starts with bounds of 0, 0, 200, 100 and the point count.
    record(type, {0, 0, 200, 100, qint32(points.size())}, data);
}

QByteArray EmfRecordWriter::finish(int width, int height)
{
    // This closing record is written before the header is built, so it is included in both the
    // byte total and m_count.
    record(14, {0, 16, 20});
    QByteArray header;
    put32(header, 1);
    put32(header, 88);
    for (qint32 v : {0, 0, width - 1, height - 1})
        put32(header, quint32(v));
    // The frame in hundredths of a millimetre at 96 pixels per inch: 200 pixels give 200 × 2540 /
    // 96 ≈ 5291.7, rounded to 5292.
    for (qint32 v : {0, 0, qRound(width * 2540 / 96.0), qRound(height * 2540 / 96.0)})
        put32(header, quint32(v));
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    // The total size includes the 88-byte header.
    put32(header, quint32(88 + m_records.size()));
    put32(header, quint32(m_count));
    put32(header, 16);
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, 3780);
    put32(header, 3780);
    put32(header, 1000);
    put32(header, 1000);
    return header + m_records;
}

QByteArray wmfWithShortBitmapBetween(int width, int height)
{
    WmfWriter wmf(200, 100, 96);
    // A red rectangle, a bitmap stretched onto the page with only four bytes of pixels, then a
    // green ellipse.
    wmf.select(wmf.createBrush(0, qRgb(255, 0, 0)));
    wmf.rectangle(QRect(10, 10, 60, 80));
    wmf.stretchDib(QRect(75, 10, 50, 80), width, height, shortBitmap(width, height));
    wmf.select(wmf.createBrush(0, qRgb(0, 255, 0)));
    wmf.ellipse(QRect(130, 10, 60, 80));
    return wmf.finish();
}

QByteArray emfWithBitmapBetween(int width, int height)
{
    EmfRecords emf;
    emf.solidBrush(1, qRgb(255, 0, 0));
    emf.rectangle(QRect(10, 10, 60, 80));
    const QByteArray header = dibHeader(width, height, 24, 0);
    const QByteArray bits = pixels24(width, height, qRgb(0, 0, 255));
    // A bitmap stretched onto the page (record 81): bounds, destination, source, source size,
    // the bitmap's info and bits after the 80 bytes of fields, usage, raster operation (a plain
    // copy), destination size.
    emf.record(81,
               {0, 0, 0, 0, 75, 10, 0, 0, width, height, 80, 40, 120, qint32(bits.size()), 0,
                0x00CC0020, 50, 80},
               header + bits);
    emf.solidBrush(2, qRgb(0, 255, 0));
    emf.ellipse(QRect(130, 10, 60, 80));
    return emf.finish();
}

std::vector<CraftedMetafile> craftedMetafiles()
{
    // A metafile whose only drawing is the 10000 × 10000 short bitmap stretched over the whole
    // frame.
    const QByteArray lone = [] {
        WmfWriter wmf(200, 100, 96);
        wmf.stretchDib(QRect(0, 0, 200, 100), 10000, 10000, shortBitmap(10000, 10000));
        return wmf.finish();
    }();
    return {
        {"clip-region-through-9000-states.emf", clipStates()},
        {"exclude-3000.emf", excludedRects(3000, false)},
        {"exclude-2000-drawn.emf", excludedRects(2000, true)},
        {"xor-regions-50.emf", xorRegions(50, 2000)},
        {"clip-path-20000.emf", clipPathOf(20000)},
        {"clip-rects-100000.emf", manyClipRects(100000)},
        {"pattern-fills-200.emf", patternFills(200)},
        {"rle-pattern-16mp.wmf", wmfRlePattern()},
        {"path-points-300000.emf", pathPoints(300000)},
        {"large-beziers.emf", largeBeziers(40000)},
        {"rectangles-1m.emf", manyRectangles(999'990)},
        {"texts-100000.emf", emfTexts(100000)},
        {"texts-30000.wmf", wmfTexts(30000)},
        {"font-names-20000.emf", emfFontNames(20000)},
        {"font-names-20000.wmf", wmfFontNames(20000)},
        {"bitmap-claiming-100mp.wmf", lone},
        {"bitmap-claiming-100mp-between.wmf", wmfWithShortBitmapBetween(10000, 10000)},
    };
}

// CPU time used by the calling thread alone, in seconds; the clock_gettime result is not checked.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

FifoWithWatchdog::FifoWithWatchdog(const QString& path) : m_path(QFile::encodeName(path))
{
    // If mkfifo fails, no thread starts.
    m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_thread = std::thread([this] {
        using namespace std::chrono;
        // The thread first waits up to 10 seconds, or until the destructor sets m_done, before it
        // releases anything.
        const auto until = steady_clock::now() + seconds(10);
        while (!m_done && steady_clock::now() < until)
            std::this_thread::sleep_for(milliseconds(20));
        // Succeeds only while a reader waits; releases it with an empty file.
        while (!m_done) {
            // A non-blocking open for writing fails while no reader has the pipe open. Closing it
            // at once gives a reader blocked in open an end of file.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(milliseconds(20));
        }
    });
}

FifoWithWatchdog::~FifoWithWatchdog()
{
    // Setting m_done ends both loops within one 20 ms sleep, so the join returns promptly.
    m_done = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace tessaroo::test
