// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files written by the tests themselves.
#include "picture_makers.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace tessaroo::test {

namespace {

// h is a hash of the position. Its top 4 bits minus 8 give noise from -8 to 7. Red ramps with x
// from 0 to 255 at width - 1, and green ramps with y. Blue alternates in 8 × 8 cells between about
// 200 and 40. For a width of 1, the divisor is kept at 1, so red is just the noise, clamped.
QRgb patternPixel(int x, int y, int width, int height)
{
    // Gradients across the picture plus a little hashed noise, so that the data compresses
    // like a photo rather than like a flat area.
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    const int noise = int(h >> 28) - 8;
    const int r = x * 255 / std::max(1, width - 1) + noise;
    const int g = y * 255 / std::max(1, height - 1) - noise;
    const int b = ((x / 8 + y / 8) % 2) ? 200 + noise : 40 - noise;
    return qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
}

void append16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void append32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// This overwrites 4 bytes at `at` in place, so out must already hold at least at + 4 bytes.
void put32(QByteArray& out, int at, quint32 v)
{
    qToLittleEndian(v, out.data() + at);
}

// Compression of one picture into a file or memory; rows come from the callback.
template <class Rows>
void compress(j_compress_ptr cinfo, int width, int height, const JpegOptions& options, Rows&& rowAt)
{
    // The colour space and component count must be set before jpeg_set_defaults, because the
    // defaults are derived from them. YCCK, quality and sampling are set after the defaults, and
    // jpeg_simple_progression comes last because its scan script depends on the final component
    // count. With 4:2:0, component 0 is sampled 2 × 2 and all others 1 × 1. With the standard
    // error manager, a libjpeg error ends the process.
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    const bool ink = options.ink != JpegOptions::Ink::None;
    cinfo->input_components = options.grey ? 1 : ink ? 4 : 3;
    cinfo->in_color_space = options.grey ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(cinfo);
    if (options.ink == JpegOptions::Ink::Ycck)
        jpeg_set_colorspace(cinfo, JCS_YCCK);
    if (options.ink == JpegOptions::Ink::PlainCmyk)
        cinfo->write_Adobe_marker = FALSE;
    jpeg_set_quality(cinfo, options.quality, TRUE);
    if (!options.grey) {
        const int h = options.subsample420 ? 2 : 1;
        cinfo->comp_info[0].h_samp_factor = h;
        cinfo->comp_info[0].v_samp_factor = h;
        for (int c = 1; c < cinfo->num_components; ++c) {
            cinfo->comp_info[c].h_samp_factor = 1;
            cinfo->comp_info[c].v_samp_factor = 1;
        }
    }
    if (options.progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    // Four samples a pixel cover the largest case, CMYK. Grey and RGB use only the first 1 or 3
    // samples of each pixel.
    std::vector<JSAMPLE> row(size_t(width) * 4);
    while (cinfo->next_scanline < cinfo->image_height) {
        const int y = int(cinfo->next_scanline);
        for (int x = 0; x < width; ++x) {
            const QRgb p = rowAt(x, y);
            JSAMPLE* out = row.data() + x * cinfo->input_components;
            if (options.grey) {
                out[0] = JSAMPLE(qGray(p));
            } else if (ink) {
                // Inks without black: cyan = 255 - red and so on. Adobe's files store them
                // inverted, the plain ones as they are.
                const bool plain = options.ink == JpegOptions::Ink::PlainCmyk;
                // A red pixel (255,0,0) becomes plain CMYK (0,255,255,0), while the Adobe form
                // stores (255,0,0,255), where 255 means no ink.
                out[0] = JSAMPLE(plain ? 255 - qRed(p) : qRed(p));
                out[1] = JSAMPLE(plain ? 255 - qGreen(p) : qGreen(p));
                out[2] = JSAMPLE(plain ? 255 - qBlue(p) : qBlue(p));
                out[3] = JSAMPLE(plain ? 0 : 255);
            } else {
                out[0] = JSAMPLE(qRed(p));
                out[1] = JSAMPLE(qGreen(p));
                out[2] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(cinfo, rows, 1);
    }
    jpeg_finish_compress(cinfo);
}

} // namespace

QImage testPattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = patternPixel(x, y, width, height);
    }
    return image;
}

// jpeg_mem_dest has libjpeg allocate the output buffer and set buffer and size. The bytes are
// copied into the QByteArray before the compressor is destroyed and the buffer is freed with
// free().
QByteArray makeJpeg(const QImage& image, const JpegOptions& options)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    compress(&cinfo, rgb.width(), rgb.height(), options,
             [&](int x, int y) { return reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x]; });
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

// The segment goes right after the first two bytes, the start marker. Its big-endian length counts
// its own 2 bytes but not the marker, so content must be at most 65533 bytes to fit.
QByteArray withJpegMarker(const QByteArray& jpeg, int marker, const QByteArray& content)
{
    QByteArray segment;
    segment += char(0xFF);
    segment += char(marker);
    segment += char((content.size() + 2) >> 8);
    segment += char((content.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + content + jpeg.mid(2);
}

// This yields 32 bytes: the 24-byte literal, the 2-byte big-endian value, 2 bytes padding the
// entry's 4-byte value slot, and a 4-byte zero offset that ends the directory chain.
QByteArray exifOrientation(int orientation)
{
    // "Exif", two zero bytes, a big-endian TIFF header, one directory of one SHORT entry.
    QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray(6, '\0');
    return exif;
}

QByteArrayList iccProfileMarkers(const QByteArray& profile)
{
    // Each piece carries 14 bytes of prefix: the 12-byte name, a sequence number and the count.
    // 65519 + 14 = 65533 is the most that withJpegMarker's length field allows.
    constexpr qsizetype kPiece = 65519;
    // This is a rounded-up division. A 150,000-byte profile gives 3 pieces of 65519, 65519 and
    // 18962 bytes, and an empty profile gives no markers. The count is stored in one byte.
    const int pieces = int((profile.size() + kPiece - 1) / kPiece);
    QByteArrayList markers;
    for (int i = 0; i < pieces; ++i)
        markers << QByteArray("ICC_PROFILE\0", 12) + char(i + 1) + char(pieces) +
                       profile.mid(i * kPiece, kPiece);
    return markers;
}

// Rows are made on demand by patternPixel and streamed through stdio, so no picture of width ×
// height is ever held in memory. The result also reports whether fclose succeeded, which covers
// buffered data that was still being written.
bool writeLargeJpeg(const QString& path, int width, int height, const JpegOptions& options)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    compress(&cinfo, width, height, options,
             [&](int x, int y) { return patternPixel(x, y, width, height); });
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

const char* bmpVariantName(BmpVariant variant)
{
    static const char* names[] = {"Bpp1",        "Bpp4",    "Bpp8",    "Rle4",         "Rle8",
                                  "Rgb555",      "Rgb565",  "Bpp24",   "Bpp24TopDown", "Bpp32",
                                  "Bpp32Fields", "Os2Bpp8", "Os2Bpp24"};
    // The enum value is used as an index, so this list must keep the enum's order.
    return names[int(variant)];
}

QByteArray makeBmp(BmpVariant variant, const std::vector<std::vector<int>>& indices,
                   const std::vector<QRgb>& palette)
{
    // indices must hold at least one row, and every row must be as long as the first. For 16, 24
    // and 32 bits, each index chooses a palette colour instead of being stored.
    const int height = int(indices.size());
    const int width = int(indices.front().size());
    const bool os2 = variant == BmpVariant::Os2Bpp8 || variant == BmpVariant::Os2Bpp24;
    int bits = 0;
    quint32 compression = 0;
    switch (variant) {
    case BmpVariant::Bpp1:
        bits = 1;
        break;
    case BmpVariant::Bpp4:
        bits = 4;
        break;
    case BmpVariant::Rle4:
        bits = 4;
        compression = 2;
        break;
    case BmpVariant::Bpp8:
    case BmpVariant::Os2Bpp8:
        bits = 8;
        break;
    case BmpVariant::Rle8:
        bits = 8;
        compression = 1;
        break;
    case BmpVariant::Rgb555:
        bits = 16;
        break;
    case BmpVariant::Rgb565:
        bits = 16;
        compression = 3;
        break;
    case BmpVariant::Bpp24:
    case BmpVariant::Bpp24TopDown:
    case BmpVariant::Os2Bpp24:
        bits = 24;
        break;
    case BmpVariant::Bpp32:
        bits = 32;
        break;
    case BmpVariant::Bpp32Fields:
        bits = 32;
        compression = 3;
        break;
    }
    const bool topDown = variant == BmpVariant::Bpp24TopDown;
    const bool indexed = bits <= 8;

    // Pixel data, rows from the bottom unless top-down.
    QByteArray pixels;
    // Rows are padded to 4 bytes. For example, 10 pixels at 4 bits need (40 + 31) / 32 * 4 = 8
    // bytes. RLE rows do not use this stride.
    const int stride = (width * bits + 31) / 32 * 4;
    for (int r = 0; r < height; ++r) {
        const std::vector<int>& row = indices[size_t(topDown ? r : height - 1 - r)];
        if (compression == 1 || compression == 2) {
            // Runs of one colour: a count, then the index (twice in a byte for RLE4).
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && run < 255 && row[size_t(x + run)] == row[size_t(x)])
                    ++run;
                const int i = row[size_t(x)];
                pixels.append(char(run));
                pixels.append(char(compression == 2 ? (i << 4) | i : i));
                x += run;
            }
            pixels.append(char(0)).append(char(0)); // end of line
            continue;
        }
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const int i = row[size_t(x)];
            const QRgb c = palette[size_t(i)];
            uchar* out = reinterpret_cast<uchar*>(line.data());
            switch (bits) {
            case 1:
                // Only the low bit of the index is kept, with the leftmost pixel in the highest
                // bit.
                out[x / 8] |= uchar((i & 1) << (7 - x % 8));
                break;
            case 4:
                out[x / 2] |= uchar(x % 2 ? i : i << 4);
                break;
            case 8:
                out[x] = uchar(i);
                break;
            case 16: {
                // Red (255,0,0) gives 0xF800 in the 5-6-5 form that the masks below describe, and
                // 0x7C00 in the default 5-5-5 form.
                const quint16 v =
                    compression == 3
                        ? quint16((qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3)
                        : quint16((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
                qToLittleEndian(v, out + 2 * x);
                break;
            }
            case 24:
                out[3 * x] = uchar(qBlue(c));
                out[3 * x + 1] = uchar(qGreen(c));
                out[3 * x + 2] = uchar(qRed(c));
                break;
            case 32:
                // With bit fields the order is red, green, blue in memory, to prove that
                // the masks are followed.
                out[4 * x] = uchar(compression == 3 ? qRed(c) : qBlue(c));
                out[4 * x + 1] = uchar(qGreen(c));
                out[4 * x + 2] = uchar(compression == 3 ? qBlue(c) : qRed(c));
                break;
            }
        }
        pixels.append(line);
    }
    if (compression == 1 || compression == 2)
        pixels.append(char(0)).append(char(1)); // end of bitmap

    QByteArray header;
    // The 12-byte OS/2 header has 16-bit dimensions and no compression field, so only uncompressed
    // variants use it.
    if (os2) {
        append32(header, 12);
        append16(header, quint16(width));
        append16(header, quint16(height));
        append16(header, 1);
        append16(header, quint16(bits));
    } else {
        append32(header, 40);
        append32(header, quint32(width));
        // A negative height marks rows stored from the top.
        append32(header, quint32(topDown ? -height : height));
        append16(header, 1);
        append16(header, quint16(bits));
        append32(header, compression);
        append32(header, quint32(pixels.size()));
        append32(header, 2835);
        append32(header, 2835);
        append32(header, indexed ? quint32(palette.size()) : 0);
        append32(header, 0);
        if (compression == 3 && bits == 16) {
            append32(header, 0xF800);
            append32(header, 0x07E0);
            append32(header, 0x001F);
        } else if (compression == 3) {
            append32(header, 0x000000FF);
            append32(header, 0x0000FF00);
            append32(header, 0x00FF0000);
        }
    }
    // Windows entries take 4 bytes and there is one for each palette colour. OS/2 entries take 3
    // bytes, with black filling the table: Os2Bpp8 with 4 colours gives 256 entries, or 768 bytes.
    if (indexed) {
        // OS/2 headers name no colour count: the table always has 2^bits entries.
        const size_t entries = os2 ? size_t(1) << bits : palette.size();
        for (size_t i = 0; i < entries; ++i) {
            const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
            header.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (!os2)
                header.append(char(0));
        }
    }
    // The 14-byte file header holds the total size and the offset where the pixel data starts,
    // right after the header and palette.
    QByteArray file("BM");
    append32(file, quint32(14 + header.size() + pixels.size()));
    append32(file, 0);
    append32(file, quint32(14 + header.size()));
    return file + header + pixels;
}

// Fields are written exactly as given, unchecked against each other or against pixels, so a test
// can build inconsistent headers.
QByteArray bmpFile(const BmpFields& fields, const QByteArray& pixels)
{
    QByteArray header;
    if (fields.headerSize == 12) {
        append32(header, 12);
        append16(header, quint16(fields.width));
        append16(header, quint16(fields.height));
        append16(header, 1);
        append16(header, quint16(fields.bits));
    } else {
        // The 40-byte layout; the longer headers continue it, OS/2 2.x ones may cut it short.
        QByteArray info;
        append32(info, fields.headerSize);
        append32(info, quint32(fields.width));
        append32(info, quint32(fields.height));
        append16(info, 1);
        append16(info, quint16(fields.bits));
        append32(info, fields.compression);
        append32(info, quint32(pixels.size()));
        append32(info, 2835);
        append32(info, 2835);
        append32(info, fields.colorsUsed);
        append32(info, 0);
        // A header of 52 bytes or more carries the red, green and blue masks, and one of 56 or
        // more carries alpha too. leftJustified then pads or cuts the info to headerSize exactly.
        // For example, 16 keeps only size, dimensions, planes and bits, and 108 pads with zeros
        // after the masks.
        if (fields.headerSize >= 52)
            for (int i = 0; i < (fields.headerSize >= 56 ? 4 : 3); ++i)
                append32(info, fields.masks[i]);
        info = info.leftJustified(qsizetype(fields.headerSize), '\0', true);
        header = info;
        // A plain 40-byte header keeps its masks after the header and before the palette: 3 for
        // compression 3, and 4 for 6.
        if (fields.headerSize == 40 && (fields.compression == 3 || fields.compression == 6))
            for (int i = 0; i < (fields.compression == 6 ? 4 : 3); ++i)
                append32(header, fields.masks[i]);
    }
    // Palette entries are written as given, 3 bytes each after a 12-byte header and 4 bytes
    // otherwise.
    for (const QRgb c : fields.palette) {
        header.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (fields.headerSize != 12)
            header.append(char(0));
    }
    QByteArray file("BM");
    append32(file, quint32(14 + header.size() + pixels.size()));
    append32(file, 0);
    append32(file, quint32(14 + header.size()));
    return file + header + pixels;
}

// Rows are written last first, in bottom-up order, each padded to 4 bytes for its own length.
// Below 8 bits, values are packed from the high bit down, so at 2 bits pixel 3 sits at bit offset
// 6 with shift 0. Values are not masked and must fit in `bits`. At 8 bits or more, bits must be a
// multiple of 8 and bytes are stored little-endian.
QByteArray bmpRows(int bits, const std::vector<std::vector<quint32>>& rows)
{
    QByteArray out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        const int stride = (int(row->size()) * bits + 31) / 32 * 4;
        QByteArray line(stride, '\0');
        auto* bytes = reinterpret_cast<uchar*>(line.data());
        for (size_t x = 0; x < row->size(); ++x) {
            const quint32 v = (*row)[x];
            if (bits < 8) {
                const size_t bit = x * size_t(bits);
                bytes[bit / 8] |= uchar(v << (8 - bits - bit % 8));
            } else {
                for (int b = 0; b < bits / 8; ++b)
                    bytes[x * size_t(bits / 8) + size_t(b)] = uchar(v >> (8 * b));
            }
        }
        out += line;
    }
    return out;
}

// Qt's ico writer gives a 6-byte header and one 16-byte entry. The entry's data size is at +8 and
// its offset at +12. If any image fails to be written, for example because the format is missing,
// the result is empty.
QByteArray makeIcon(const std::vector<QImage>& images)
{
    // Each image as a one-image icon; then one directory naming all of them.
    std::vector<QByteArray> entries, data;
    for (const QImage& image : images) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        if (!writer.write(image))
            return {};
        const QByteArray one = buffer.data();
        const quint32 size = qFromLittleEndian<quint32>(one.constData() + 6 + 8);
        const quint32 offset = qFromLittleEndian<quint32>(one.constData() + 6 + 12);
        entries.push_back(one.mid(6, 16));
        data.push_back(one.mid(offset, size));
    }
    QByteArray file;
    append16(file, 0);
    append16(file, 1);
    append16(file, quint16(images.size()));
    // The first image data follows all directory entries, so with 2 images it starts at 6 + 32 =
    // 38. Each later offset adds the size of the data before it.
    quint32 offset = quint32(6 + 16 * images.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        QByteArray entry = entries[i];
        put32(entry, 12, offset);
        file.append(entry);
        offset += quint32(data[i].size());
    }
    for (const QByteArray& d : data)
        file.append(d);
    return file;
}

// Both records put y before x, the reverse order used for parameters in every record here.
WmfWriter::WmfWriter(int width, int height, int unitsPerInch, QPoint origin)
    : m_width(width), m_height(height), m_unitsPerInch(unitsPerInch), m_origin(origin)
{
    record(0x020B, {qint16(origin.y()), qint16(origin.x())}); // SETWINDOWORG y, x
    record(0x020C, {qint16(height), qint16(width)});          // SETWINDOWEXT y, x
}

void WmfWriter::record(quint16 function, const std::vector<qint16>& params, const QByteArray& tail)
{
    QByteArray padded = tail;
    if (padded.size() % 2)
        padded.append('\0');
    // The size in 16-bit words counts 3 words for size and function, plus the parameters and the
    // padded tail. A rectangle gives 3 + 4 = 7. The largest size is kept for the header.
    const quint32 words = 3 + quint32(params.size()) + quint32(padded.size() / 2);
    append32(m_records, words);
    append16(m_records, function);
    for (qint16 p : params)
        append16(m_records, quint16(p));
    m_records.append(padded);
    m_maxRecord = std::max(m_maxRecord, words);
}

// This returns the lowest free slot and grows the table only when none is free, which mirrors how
// a player numbers objects. deleteObject frees the slot for reuse.
int WmfWriter::newObject()
{
    const auto free = std::find(m_used.begin(), m_used.end(), false);
    const int slot = int(free - m_used.begin());
    if (free == m_used.end())
        m_used.push_back(true);
    else
        *free = true;
    return slot;
}

int WmfWriter::createPen(int style, int width, QRgb color)
{
    // The pen's width goes into both x and y. The colour is split into a low word, red | green <<
    // 8, and a high word holding blue.
    record(0x02FA, {qint16(style), qint16(width), qint16(width),
                    qint16(qRed(color) | qGreen(color) << 8), qint16(qBlue(color))});
    return newObject();
}

int WmfWriter::createBrush(int style, QRgb color, int hatch)
{
    record(0x02FC, {qint16(style), qint16(qRed(color) | qGreen(color) << 8), qint16(qBlue(color)),
                    qint16(hatch)});
    return newObject();
}

void WmfWriter::saveDc()
{
    record(0x001E, {});
}

void WmfWriter::restoreDc(int which)
{
    record(0x0127, {qint16(which)});
}

void WmfWriter::deleteObject(int object)
{
    record(0x01F0, {qint16(object)});
    // The delete record is always written, but a slot is freed only when the number is within the
    // table.
    if (object >= 0 && object < int(m_used.size()))
        m_used[size_t(object)] = false;
}

void WmfWriter::setTextAlign(int align)
{
    record(0x012E, {qint16(align)});
}

void WmfWriter::polyPolygon(const std::vector<QPolygon>& polygons)
{
    // The parameters are the polygon count, each polygon's point count, then every point as x, y.
    // All values are cut to 16 bits.
    std::vector<qint16> params{qint16(polygons.size())};
    for (const QPolygon& polygon : polygons)
        params.push_back(qint16(polygon.size()));
    for (const QPolygon& polygon : polygons) {
        for (const QPoint& point : polygon) {
            params.push_back(qint16(point.x()));
            params.push_back(qint16(point.y()));
        }
    }
    record(0x0538, params);
}

void WmfWriter::select(int object)
{
    record(0x012D, {qint16(object)});
}

void WmfWriter::rectangle(const QRect& box)
{
    // QRect's right and bottom are inclusive, so +1 gives the exclusive edge. QRect(10, 20, 30,
    // 40) is written as 60, 40, 20, 10.
    record(0x041B, {qint16(box.bottom() + 1), qint16(box.right() + 1), qint16(box.top()),
                    qint16(box.left())});
}

void WmfWriter::ellipse(const QRect& box)
{
    record(0x0418, {qint16(box.bottom() + 1), qint16(box.right() + 1), qint16(box.top()),
                    qint16(box.left())});
}

void WmfWriter::setBackgroundMode(int mode)
{
    record(0x0102, {qint16(mode)});
}

int WmfWriter::createFont(int height, const char* face, int escapement)
{
    // After height, width 0, escapement twice and weight 400, four zero words hold the 8 one-byte
    // style fields. The face name is cut or zero-filled to 32 bytes, two to a word with the low
    // byte first.
    std::vector<qint16> params = {
        qint16(height), 0, qint16(escapement), qint16(escapement), 400, 0, 0, 0, 0};
    QByteArray name(face);
    name.resize(32, '\0');
    for (int i = 0; i < 32; i += 2)
        params.push_back(qint16(quint8(name[i]) | quint8(name[i + 1]) << 8));
    record(0x02FB, params);
    return newObject();
}

void WmfWriter::textOut(QPoint at, const QByteArray& text)
{
    // The byte count comes first, then the text padded to an even length, then y and x.
    std::vector<qint16> params = {qint16(text.size())};
    QByteArray padded = text;
    if (padded.size() % 2)
        padded.append('\0');
    for (int i = 0; i < padded.size(); i += 2)
        params.push_back(qint16(quint8(padded[i]) | quint8(padded[i + 1]) << 8));
    params.push_back(qint16(at.y()));
    params.push_back(qint16(at.x()));
    record(0x0521, params);
}

void WmfWriter::arc(const QRect& box, QPoint start, QPoint end)
{
    record(0x0817, {qint16(end.y()), qint16(end.x()), qint16(start.y()), qint16(start.x()),
                    qint16(box.bottom() + 1), qint16(box.right() + 1), qint16(box.top()),
                    qint16(box.left())});
}

void WmfWriter::stretchDib(const QRect& dest, int dibWidth, int dibHeight, const QByteArray& dib)
{
    const quint32 srcCopy = 0x00CC0020;
    // The raster operation is split into low and high words. Every parameter is then written in
    // reverse, so the destination's left comes last, after the source size and the destination
    // size.
    record(0x0F43,
           {qint16(srcCopy & 0xFFFF), qint16(srcCopy >> 16), 0, qint16(dibHeight), qint16(dibWidth),
            0, 0, qint16(dest.height()), qint16(dest.width()), qint16(dest.top()),
            qint16(dest.left())},
           dib);
}

QByteArray WmfWriter::finish()
{
    // m_records is copied, so finish leaves the writer unchanged and the 3-word end record is
    // added only to this copy.
    QByteArray records = m_records;
    append32(records, 3);
    append16(records, 0); // EOF
    QByteArray placeable;
    append32(placeable, 0x9AC6CDD7);
    append16(placeable, 0);
    append16(placeable, quint16(m_origin.x()));
    append16(placeable, quint16(m_origin.y()));
    append16(placeable, quint16(m_origin.x() + m_width));
    append16(placeable, quint16(m_origin.y() + m_height));
    append16(placeable, quint16(m_unitsPerInch));
    append32(placeable, 0);
    quint16 checksum = 0;
    // The checksum is the XOR of the 10 words written so far, which are the whole placeable header
    // except the checksum itself.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    append16(placeable, checksum);
    QByteArray header;
    append16(header, 1);      // in a file
    append16(header, 9);      // header words
    append16(header, 0x0300); // version
    // The file size in words counts the 9 header words and the records but not the placeable
    // header. The object count is the highest number of slots ever in use.
    append32(header, quint32(9 + records.size() / 2));
    append16(header, quint16(m_used.size()));
    append32(header, m_maxRecord);
    append16(header, 0);
    return placeable + header + records;
}

QByteArray truncated(const QByteArray& data, double fraction)
{
    // The size is rounded down, so half of 1001 bytes keeps 500. A fraction of 1 or more keeps all
    // of the data.
    return data.left(qsizetype(data.size() * fraction));
}

} // namespace tessaroo::test
