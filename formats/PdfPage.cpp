// SPDX-License-Identifier: GPL-3.0-or-later
// A print job's page of pictures written as a PDF file.
#include "formats/PdfPage.h"

#include <QIODevice>
#include <QPainter>
#include <libdeflate.h>
#include <map>
#include <memory>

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

QByteArray compress(libdeflate_compressor* compressor, const std::vector<uchar>& data)
{
    QByteArray out;
    out.resize(qsizetype(libdeflate_zlib_compress_bound(compressor, data.size())));
    const size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(), out.data(),
                                                 size_t(out.size()));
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

QByteArray imageHeader(const QImage& image, const QByteArray& colorSpace, int bits)
{
    return " /Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width()) +
           " /Height " + QByteArray::number(image.height()) + " /ColorSpace " + colorSpace +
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

// Rows of 8-bit samples, each led by its PNG "Up" prediction byte, compressed. fetch(y, out)
// puts the samples of row y into out.
template <class Fetch>
QByteArray predictedRows(libdeflate_compressor* compressor, int width, int height, int channels,
                         Fetch&& fetch)
{
    const size_t rowBytes = size_t(width) * size_t(channels);
    std::vector<uchar> rows((rowBytes + 1) * size_t(height));
    std::vector<uchar> line(rowBytes), above(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        fetch(y, line.data());
        uchar* out = rows.data() + size_t(y) * (rowBytes + 1);
        *out++ = 2; // PNG "Up"
        for (size_t i = 0; i < rowBytes; ++i)
            out[i] = uchar(line[i] - above[i]);
        std::swap(line, above);
    }
    return compress(compressor, rows);
}

// Writes one picture and returns its object number. Every picture goes as 8-bit gray or RGB:
// a printer is a chain of filters, and some drop 1-bit and indexed pictures without a word.
int writeImage(PdfOut& pdf, libdeflate_compressor* compressor, const QImage& source)
{
    const int width = source.width();
    const int height = source.height();
    const int object = pdf.newObject();
    QImage image = source;
    const QImage::Format format = image.format();
    const bool indexed = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                         format == QImage::Format_Indexed8;

    // Colour tables are expanded row by row, so a large indexed picture is never held as RGB.
    if (indexed && opaqueTable(image.colorTable())) {
        // A pixel may point past a short table: the table is padded so every index is valid.
        QList<QRgb> table = image.colorTable();
        table.resize(256, qRgb(0, 0, 0));
        const bool gray = grayTable(image.colorTable());
        auto indexAt = [format](const uchar* line, int x) -> uchar {
            if (format == QImage::Format_Indexed8)
                return line[x];
            if (format == QImage::Format_Mono)
                return (line[x >> 3] >> (7 - (x & 7))) & 1;
            return (line[x >> 3] >> (x & 7)) & 1;
        };
        const QByteArray data =
            predictedRows(compressor, width, height, gray ? 1 : 3, [&](int y, uchar* out) {
                const uchar* line = image.constScanLine(y);
                for (int x = 0; x < width; ++x) {
                    const QRgb c = table[indexAt(line, x)];
                    if (gray) {
                        *out++ = uchar(qRed(c));
                    } else {
                        *out++ = uchar(qRed(c));
                        *out++ = uchar(qGreen(c));
                        *out++ = uchar(qBlue(c));
                    }
                }
            });
        pdf.streamObject(object,
                         imageHeader(image, gray ? "/DeviceGray" : "/DeviceRGB", 8) +
                             upPrediction(gray ? 1 : 3, width),
                         data);
        return object;
    }

    if (format == QImage::Format_Grayscale8) {
        const QByteArray data = predictedRows(compressor, width, height, 1, [&](int y, uchar* out) {
            std::copy_n(image.constScanLine(y), width, out);
        });
        pdf.streamObject(object, imageHeader(image, "/DeviceGray", 8) + upPrediction(1, width),
                         data);
        return object;
    }

    // Transparent pixels are laid over the white sheet: the picture goes as opaque RGB,
    // placed as exactly as any other (a soft mask would make renderers widen its edges).
    if (image.hasAlphaChannel()) {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        image = opaque;
    } else if (format != QImage::Format_RGB32) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    const QByteArray data = predictedRows(compressor, width, height, 3, [&](int y, uchar* out) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *out++ = uchar(qRed(line[x]));
            *out++ = uchar(qGreen(line[x]));
            *out++ = uchar(qBlue(line[x]));
        }
    });
    pdf.streamObject(object, imageHeader(image, "/DeviceRGB", 8) + upPrediction(3, width), data);
    return object;
}

} // namespace

bool writePdfPage(QIODevice& out, const PdfPageSetup& setup, const std::vector<PlacedImage>& images)
{
    PdfOut pdf(out);
    pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    Compressor compressor(libdeflate_alloc_compressor(kCompressionLevel));
    if (!compressor)
        return false;

    // Device pixels to points, with the sheet's top-left corner at the top of the page.
    const double scale = 72.0 / setup.resolution;
    const double pageHeight =
        setup.layoutHeightPoints > 0 ? setup.layoutHeightPoints : setup.sizePoints.height();
    std::map<qint64, QByteArray> names; // one image object per picture
    QByteArray resources;
    QByteArray content;
    for (const PlacedImage& placed : images) {
        const QRect& d = placed.dest;
        if (placed.image.isNull() || d.width() == 0 || d.height() == 0)
            continue;
        QByteArray& name = names[placed.image.cacheKey()];
        if (name.isEmpty()) {
            name = "/Im" + QByteArray::number(names.size());
            const int object = writeImage(pdf, compressor.get(), placed.image);
            resources += name + " " + QByteArray::number(object) + " 0 R ";
        }
        // The image's unit square, row 0 on top, onto the destination rectangle.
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
