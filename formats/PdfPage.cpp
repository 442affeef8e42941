// SPDX-License-Identifier: GPL-3.0-or-later
// A print job's page of pictures written as a PDF file.
#include "formats/PdfPage.h"

#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <exception>
#include <libdeflate.h>
#include <memory>
#include <thread>

namespace tessaroo {

namespace {

// Objects are written one after the other; the cross-reference table at the end gives each
// one's byte offset.
class PdfOut
{
public:
    explicit PdfOut(QIODevice& device) : m_device(device) {}

    void write(const char* data, qint64 size)
    {
        if (m_ok && m_device.write(data, size) != size)
            m_ok = false;
        m_position += size;
    }
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

    int newObject()
    {
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }
    void beginObject(int number)
    {
        m_offsets[size_t(number - 1)] = m_position;
        write(QByteArray::number(number) + " 0 obj\n");
    }
    void object(int number, const QByteArray& body)
    {
        beginObject(number);
        write(body);
        write("\nendobj\n");
    }
    void streamObject(int number, const QByteArray& dictionary, const QByteArray& data)
    {
        beginObject(number);
        write("<<" + dictionary + " /Length " + QByteArray::number(data.size()) + ">>\nstream\n");
        write(data);
        write("\nendstream\nendobj\n");
    }
    void finish(int catalog, int info)
    {
        const qint64 start = m_position;
        QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n";
        table += "0000000000 65535 f \n";
        for (qint64 offset : m_offsets)
            table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        table += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " +
                 QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(info) +
                 " 0 R >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
        write(table);
    }
    bool ok() const { return m_ok; }

private:
    QIODevice& m_device;
    qint64 m_position = 0;
    std::vector<qint64> m_offsets;
    bool m_ok = true;
};

struct CompressorDeleter
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// The fastest level: on photographs with the "Up" prediction it is four times quicker than
// zlib's default and the file only a few per cent larger.
constexpr int kCompressionLevel = 1;

QByteArray compress(libdeflate_compressor* compressor, const uchar* data, size_t length)
{
    QByteArray out;
    out.resize(qsizetype(libdeflate_zlib_compress_bound(compressor, length)));
    const size_t size =
        libdeflate_zlib_compress(compressor, data, length, out.data(), size_t(out.size()));
    out.resize(qsizetype(size));
    out.squeeze();
    return out;
}

QByteArray number(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray hexString(const QString& text)
{
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    return "<" + utf16.toHex() + ">";
}

QByteArray imageHeader(QSize size, const QByteArray& colorSpace, int bits)
{
    return " /Type /XObject /Subtype /Image /Width " + QByteArray::number(size.width()) +
           " /Height " + QByteArray::number(size.height()) + " /ColorSpace " + colorSpace +
           " /BitsPerComponent " + QByteArray::number(bits) + " /Filter /FlateDecode";
}

QByteArray upPrediction(int colors, int width)
{
    return " /DecodeParms << /Predictor 15 /Colors " + QByteArray::number(colors) +
           " /BitsPerComponent 8 /Columns " + QByteArray::number(width) + " >>";
}

bool opaqueTable(const QList<QRgb>& colors)
{
    for (QRgb c : colors)
        if (qAlpha(c) != 255)
            return false;
    return true;
}

bool grayTable(const QList<QRgb>& colors)
{
    for (QRgb c : colors)
        if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
            return false;
    return true;
}

// Rows taken per band: about a megabyte of a wide picture, small beside the picture.
constexpr int kBandRows = 64;

// A picture's image object, ready to be written.
struct EncodedImage
{
    QByteArray dictionary;
    QByteArray data;
};

// How the bands of one picture become rows of 8-bit samples. Every picture goes as 8-bit gray
// or RGB: a printer is a chain of filters, and some drop 1-bit and indexed pictures without a
// word.
class SampleRows
{
public:
    // From the picture's first band, whose format and colour table all its bands share.
    explicit SampleRows(const QImage& first) : m_format(first.format())
    {
        const bool indexed = m_format == QImage::Format_Mono ||
                             m_format == QImage::Format_MonoLSB ||
                             m_format == QImage::Format_Indexed8;
        if (indexed && opaqueTable(first.colorTable())) {
            // Colour tables are expanded row by row, so a large indexed picture is never held
            // as RGB. A pixel may point past a short table: the table is padded so every index
            // is valid.
            m_kind = Kind::Table;
            m_table = first.colorTable();
            m_table.resize(256, qRgb(0, 0, 0));
            m_channels = grayTable(first.colorTable()) ? 1 : 3;
        } else if (m_format == QImage::Format_Grayscale8) {
            m_kind = Kind::Gray;
            m_channels = 1;
        } else if (m_format == QImage::Format_RGB888) {
            m_kind = Kind::Bytes;
            m_channels = 3;
        } else {
            m_kind = first.hasAlphaChannel() ? Kind::OverWhite : Kind::Rgb;
            m_channels = 3;
        }
    }

    int channels() const { return m_channels; }

    // The band in the form its rows are read from.
    QImage prepared(const QImage& band) const
    {
        // Transparent pixels are laid over the white sheet: the picture goes as opaque RGB,
        // placed as exactly as any other (a soft mask would make renderers widen its edges).
        if (m_kind == Kind::OverWhite) {
            QImage opaque(band.size(), QImage::Format_RGB32);
            opaque.fill(Qt::white);
            QPainter painter(&opaque);
            painter.drawImage(0, 0, band);
            painter.end();
            return opaque;
        }
        if (m_kind == Kind::Rgb && band.format() != QImage::Format_RGB32)
            return band.convertToFormat(QImage::Format_RGB32);
        return band;
    }

    // The samples of row y of a prepared band.
    void fetch(const QImage& band, int y, uchar* out) const
    {
        const int width = band.width();
        const uchar* line = band.constScanLine(y);
        switch (m_kind) {
        case Kind::Table:
            for (int x = 0; x < width; ++x) {
                const QRgb c = m_table[indexAt(line, x)];
                *out++ = uchar(qRed(c));
                if (m_channels == 3) {
                    *out++ = uchar(qGreen(c));
                    *out++ = uchar(qBlue(c));
                }
            }
            break;
        case Kind::Gray:
            std::copy_n(line, width, out);
            break;
        case Kind::Bytes:
            std::copy_n(line, 3 * width, out);
            break;
        case Kind::Rgb:
        case Kind::OverWhite: {
            const auto* pixels = reinterpret_cast<const QRgb*>(line);
            for (int x = 0; x < width; ++x) {
                *out++ = uchar(qRed(pixels[x]));
                *out++ = uchar(qGreen(pixels[x]));
                *out++ = uchar(qBlue(pixels[x]));
            }
            break;
        }
        }
    }

private:
    enum class Kind { Table, Gray, Bytes, Rgb, OverWhite };

    uchar indexAt(const uchar* line, int x) const
    {
        if (m_format == QImage::Format_Indexed8)
            return line[x];
        if (m_format == QImage::Format_Mono)
            return (line[x >> 3] >> (7 - (x & 7))) & 1;
        return (line[x >> 3] >> (x & 7)) & 1;
    }

    QImage::Format m_format;
    Kind m_kind = Kind::Rgb;
    QList<QRgb> m_table;
    int m_channels = 3;
};

// One picture's image object: its rows, each led by its PNG "Up" prediction byte, compressed.
EncodedImage encodeImage(libdeflate_compressor* compressor, const Picture& picture)
{
    const std::unique_ptr<RasterRows> rows = picture.rows();
    const QSize size = picture.size();
    QImage band = rows->next(kBandRows);
    if (band.isNull())
        return {};
    const SampleRows samples(band);
    const size_t rowBytes = size_t(size.width()) * size_t(samples.channels());
    // Every byte is written below: the buffer is left uninitialised.
    const size_t length = (rowBytes + 1) * size_t(size.height());
    const std::unique_ptr<uchar[]> predicted(new uchar[length]);
    std::vector<uchar> line(rowBytes), above(rowBytes, 0);
    for (int y = 0; y < size.height() && !band.isNull();) {
        const QImage prepared = samples.prepared(band);
        for (int i = 0; i < prepared.height() && y < size.height(); ++i, ++y) {
            samples.fetch(prepared, i, line.data());
            uchar* out = predicted.get() + size_t(y) * (rowBytes + 1);
            *out++ = 2; // PNG "Up"
            for (size_t b = 0; b < rowBytes; ++b)
                out[b] = uchar(line[b] - above[b]);
            std::swap(line, above);
        }
        band = rows->next(kBandRows);
    }
    const QByteArray colorSpace = samples.channels() == 1 ? "/DeviceGray" : "/DeviceRGB";
    return {imageHeader(size, colorSpace, 8) + upPrediction(samples.channels(), size.width()),
            compress(compressor, predicted.get(), length)};
}

// Encodes the pictures, each on its own thread up to the number of processor cores, the
// calling thread taking its share. The first error a picture gave is thrown once all threads
// are done.
std::vector<EncodedImage> encodeImages(const std::vector<Picture>& pictures)
{
    std::vector<EncodedImage> encoded(pictures.size());
    std::vector<std::exception_ptr> failures(pictures.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        Compressor compressor(libdeflate_alloc_compressor(kCompressionLevel));
        for (size_t i = next++; i < pictures.size(); i = next++) {
            try {
                if (!compressor)
                    throw std::bad_alloc();
                encoded[i] = encodeImage(compressor.get(), pictures[i]);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    };
    const size_t threads =
        std::min<size_t>(pictures.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    return encoded;
}

} // namespace

bool writePdfPage(QIODevice& out, const PdfPageSetup& setup, const std::vector<PlacedImage>& images)
{
    // Each picture once, in the order of its first placement, encoded before anything is
    // written.
    std::vector<Picture> pictures;
    std::vector<int> pictureOf; // for each placement, its picture, or -1 when none is drawn
    for (const PlacedImage& placed : images) {
        const QRect& d = placed.dest;
        if (!placed.picture.isRaster() || d.width() == 0 || d.height() == 0) {
            pictureOf.push_back(-1);
            continue;
        }
        auto same = std::find_if(pictures.begin(), pictures.end(),
                                 [&](const Picture& p) { return p.isSameAs(placed.picture); });
        pictureOf.push_back(int(same - pictures.begin()));
        if (same == pictures.end())
            pictures.push_back(placed.picture);
    }
    const std::vector<EncodedImage> encoded = encodeImages(pictures);

    PdfOut pdf(out);
    pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");

    // Device pixels to points, with the sheet's top-left corner at the top of the page.
    const double scale = 72.0 / setup.resolution;
    const double pageHeight =
        setup.layoutHeightPoints > 0 ? setup.layoutHeightPoints : setup.sizePoints.height();
    std::vector<QByteArray> names(pictures.size());
    QByteArray resources;
    QByteArray content;
    for (size_t i = 0; i < images.size(); ++i) {
        if (pictureOf[i] < 0)
            continue;
        QByteArray& name = names[size_t(pictureOf[i])];
        if (name.isEmpty()) {
            name = "/Im" + QByteArray::number(pictureOf[i] + 1);
            const int object = pdf.newObject();
            const EncodedImage& image = encoded[size_t(pictureOf[i])];
            pdf.streamObject(object, image.dictionary, image.data);
            resources += name + " " + QByteArray::number(object) + " 0 R ";
        }
        // The image's unit square, row 0 on top, onto the destination rectangle.
        const QRect& d = images[i].dest;
        const double left = (setup.origin.x() + d.x()) * scale;
        const double bottom = pageHeight - (setup.origin.y() + d.y() + d.height()) * scale;
        content += "q " + number(d.width() * scale) + " 0 0 " + number(d.height() * scale) + " " +
                   number(left) + " " + number(bottom) + " cm " + name + " Do Q\n";
    }

    const int contents = pdf.newObject();
    pdf.streamObject(contents, QByteArray(), content);
    const int pages = pdf.newObject();
    const int page = pdf.newObject();
    pdf.object(page, "<< /Type /Page /Parent " + QByteArray::number(pages) +
                         " 0 R /MediaBox [0 0 " + number(setup.sizePoints.width()) + " " +
                         number(setup.sizePoints.height()) + "] /Resources << /XObject << " +
                         resources + ">> >> /Contents " + QByteArray::number(contents) + " 0 R >>");
    pdf.object(pages, "<< /Type /Pages /Kids [" + QByteArray::number(page) + " 0 R] /Count 1 >>");
    const int catalog = pdf.newObject();
    pdf.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    const int info = pdf.newObject();
    pdf.object(info, "<< /Title " + hexString(setup.title) + " /Creator " +
                         hexString(setup.creator) + " /Producer " + hexString(setup.creator) +
                         " >>");
    pdf.finish(catalog, info);
    return pdf.ok();
}

} // namespace tessaroo
