// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF rows through libtiff, a strip at a time.
#include "formats/TiffRows.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"
#include "formats/QtRasterDecoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <tiffio.h>
#include <vector>

namespace tessaroo {

namespace {

// A strip read through libtiff's RGBA reading takes 4 bytes a pixel at once: pages in larger
// strips are read whole instead.
constexpr qint64 kMaxStripBytes = 64 * 1024 * 1024;

} // namespace

// Shared between TiffRows and libtiff: the same pointer is libtiff's client handle and its error
// handler's data, so the procedures below reach the reader, the file size and the read position
// through it.
struct TiffRows::Context
{
    TIFF* tiff = nullptr;
    Reader read;
    qint64 size = 0;
    // The offset libtiff's next read starts from; only readProc and seekProc move it.
    qint64 position = 0;
    // Holds only the first libtiff error (see error), so the reason shown is the one that started
    // a failure, not a later one it caused.
    char message[300] = {};
    QString readFailure; // a held file's own message, which stands as it is

    // Closed here, also when the constructor gives up half-way.
    ~Context()
    {
        if (tiff)
            TIFFClose(tiff);
    }

    static Context& of(thandle_t handle) { return *static_cast<Context*>(handle); }

    // Reads at the current position and moves it by the bytes actually got, so a short read at the
    // end advances only that far. An Error from the reader becomes -1 for libtiff, and its message
    // is kept so fail() throws it unchanged.
    static tmsize_t readProc(thandle_t handle, void* data, tmsize_t length)
    {
        Context& ctx = of(handle);
        try {
            const qint64 got = ctx.read(ctx.position, qint64(length), static_cast<char*>(data));
            ctx.position += got;
            return tmsize_t(got);
        } catch (const Error& failure) {
            ctx.readFailure = failure.message();
            return -1;
        }
    }
    static tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }
    // Each whence picks a base: SEEK_SET from 0, SEEK_CUR from the position, SEEK_END from the
    // size. On a 1000-byte file, SEEK_END with offset 0 gives 1000.
    static toff_t seekProc(thandle_t handle, toff_t offset, int whence)
    {
        Context& ctx = of(handle);
        const qint64 base = whence == SEEK_CUR ? ctx.position : whence == SEEK_END ? ctx.size : 0;
        ctx.position = base + qint64(offset);
        return toff_t(ctx.position);
    }
    static int closeProc(thandle_t) { return 0; }
    static toff_t sizeProc(thandle_t handle) { return toff_t(of(handle).size); }
    // Returning 0 tells libtiff the file cannot be mapped, matching the "m" in the open mode.
    static int mapProc(thandle_t, void**, toff_t*) { return 0; }
    static void unmapProc(thandle_t, void*, toff_t) {}

    // Formats libtiff's message into ctx.message only while it is still empty.
    static int error(TIFF*, void* data, const char*, const char* format, va_list args)
    {
        auto& ctx = *static_cast<Context*>(data);
        if (!ctx.message[0])
            std::vsnprintf(ctx.message, sizeof ctx.message, format, args);
        return 1; // handled: libtiff's own handler stays silent
    }
    static int warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }
};

// Picks the reason in order: the held file's own read failure, then libtiff's first error, then
// what.
void TiffRows::fail(const char* what)
{
    if (!m_ctx->readFailure.isEmpty())
        throw Error(m_ctx->readFailure);
    const QString reason =
        m_ctx->message[0] ? QString::fromLocal8Bit(m_ctx->message) : QString::fromLatin1(what);
    throw Error(QStringLiteral("The file is not a readable TIFF picture (%1).").arg(reason));
}

TiffRows::TiffRows(Reader read, qint64 fileSize, QImage::Format qtFormat)
    : m_ctx(std::make_unique<Context>()), m_format(qtFormat)
{
    Context& ctx = *m_ctx;
    ctx.read = std::move(read);
    ctx.size = fileSize;
    // The options are needed only by TIFFClientOpenExt and are freed right after it, whether or
    // not the open succeeded.
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw Error(QStringLiteral("There is not enough memory to read the TIFF picture."));
    TIFFOpenOptionsSetErrorHandlerExtR(options, &Context::error, &ctx);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &Context::warning, &ctx);
    // No single allocation beyond what the largest picture allowed needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxPicturePixels() * 4));
    // "m": read through the procedures above, never by mapping the file.
    ctx.tiff = TIFFClientOpenExt("picture", "rm", &ctx, &Context::readProc, &Context::writeProc,
                                 &Context::seekProc, &Context::closeProc, &Context::sizeProc,
                                 &Context::mapProc, &Context::unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (!ctx.tiff)
        fail("no picture header");

    // Width and length are required; without them there is no page to read.
    quint32 width = 0, height = 0;
    if (!TIFFGetField(ctx.tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(ctx.tiff, TIFFTAG_IMAGELENGTH, &height))
        fail("no picture size");
    // Checked before the values are turned into ints for m_size.
    checkPictureSize(qint64(width), qint64(height));
    m_size = QSize(int(width), int(height));

    // Starting values for tags libtiff may not fill; photometric is read without defaults, so it
    // stays 0 when the tag is absent.
    quint16 orientation = ORIENTATION_TOPLEFT, planar = PLANARCONFIG_CONTIG, photometric = 0;
    quint16 bits = 1, samples = 1;
    quint32 rowsPerStrip = height, profileBytes = 0;
    void* profile = nullptr;
    TIFFGetFieldDefaulted(ctx.tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(ctx.tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(ctx.tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(ctx.tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(ctx.tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetField(ctx.tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool hasProfile = TIFFGetField(ctx.tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile);
    // Brings rowsPerStrip into 1 to height: with height 100, a value of 4294967295 becomes 100,
    // and 0 becomes 1.
    m_rowsPerStrip = std::clamp<quint32>(rowsPerStrip, 1, height);

    const bool upright =
        orientation == ORIENTATION_TOPLEFT && !TIFFIsTiled(ctx.tiff) && !hasProfile;
    char why[1024];
    switch (qtFormat) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        m_rgba = true;
        // libtiff's RGBA reading needs a whole strip of 4 bytes a pixel. Width 10000 with 2000
        // rows a strip needs 80,000,000 bytes, over 67,108,864, so the page is read whole instead.
        m_readable = upright && TIFFRGBAImageOK(ctx.tiff, why) &&
                     qint64(width) * m_rowsPerStrip * 4 <= kMaxStripBytes;
        break;
    case QImage::Format_Grayscale8:
        m_readable = upright && bits == 8 && samples == 1;
        break;
    case QImage::Format_Mono:
    case QImage::Format_Indexed8: {
        m_readable = upright && planar == PLANARCONFIG_CONTIG && samples == 1 &&
                     bits == (qtFormat == QImage::Format_Mono ? 1 : 8);
        if (qtFormat == QImage::Format_Mono) {
            // 1-bit samples index this table: with MINISBLACK a 0 bit is black, otherwise a 0 bit
            // is white.
            m_colors = photometric == PHOTOMETRIC_MINISBLACK
                           ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                           : QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)};
        } else if (photometric == PHOTOMETRIC_PALETTE) {
            quint16 *red = nullptr, *green = nullptr, *blue = nullptr;
            if (!TIFFGetField(ctx.tiff, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green ||
                !blue)
                fail("its colour table is missing");
            // libtiff's own way from 16-bit table entries to 8 bits: the high byte.
            for (int i = 0; i < 256; ++i)
                m_colors.append(qRgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8));
        } else {
            // Gray samples read as Indexed8 go through an identity table, inverted for MINISWHITE:
            // sample 0 shows 255, sample 255 shows 0.
            const bool whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
            for (int i = 0; i < 256; ++i) {
                const int c = whiteIsZero ? 255 - i : i;
                m_colors.append(qRgb(c, c, c));
            }
        }
        break;
    }
    default:
        m_readable = false;
    }
    // Samples are read straight into a band's rows, so a row of m_format must hold libtiff's whole
    // scanline; a single-row probe measures it.
    if (!m_rgba && m_readable) {
        QImage probe(m_size.width(), 1, m_format);
        m_readable =
            !probe.isNull() && probe.bytesPerLine() >= qint64(TIFFScanlineSize64(ctx.tiff));
    }
}

TiffRows::~TiffRows() = default;

// Reads the strip that holds row m_next. With 64 rows a strip and m_next at 130, first is 128; a
// last strip has fewer rows when the height runs out.
void TiffRows::readStrip()
{
    const int first = m_next - m_next % int(m_rowsPerStrip);
    const int rows = std::min(int(m_rowsPerStrip), m_size.height() - first);
    const int width = m_size.width();
    // Sized for a full strip, so the last, shorter one fits as well.
    std::vector<quint32> raster(size_t(width) * size_t(m_rowsPerStrip));
    if (!TIFFReadRGBAStripExt(m_ctx->tiff, quint32(first), raster.data(), 1))
        fail("its picture data is damaged");
    // The previous strip image is reused while the height stays the same, which only a shorter
    // last strip changes.
    if (m_strip.height() != rows)
        m_strip = QImage(width, rows, m_format);
    if (m_strip.isNull())
        throw Error(QStringLiteral("There is not enough memory to read the TIFF picture."));
    // libtiff puts the strip's rows bottom to top, each pixel red in its lowest byte.
    for (int i = 0; i < rows; ++i) {
        // Row i of the strip comes from raster row rows - 1 - i, turning the bottom-up rows top
        // down.
        const quint32* in = raster.data() + size_t(rows - 1 - i) * size_t(width);
        auto* out = reinterpret_cast<QRgb*>(m_strip.scanLine(i));
        for (int x = 0; x < width; ++x)
            out[x] = qRgba(int(TIFFGetR(in[x])), int(TIFFGetG(in[x])), int(TIFFGetB(in[x])),
                           int(TIFFGetA(in[x])));
    }
    // Set only once the strip has been read and converted, so a failure leaves no strip claiming
    // rows it lacks.
    m_stripFirst = first;
}

// Gives up to maxRows rows from m_next on, moving m_next past them; a null image marks the end.
QImage TiffRows::next(int maxRows)
{
    if (!m_readable)
        throw Error(QStringLiteral("This TIFF picture cannot be read row by row."));
    // With height 100 and m_next at 64, maxRows 64 gives 36 rows; the next call gives 0 and
    // returns a null image.
    const int count = std::min(maxRows, m_size.height() - m_next);
    if (count <= 0)
        return {};
    QImage band(m_size.width(), count, m_format);
    if (band.isNull())
        throw Error(QStringLiteral("There is not enough memory to read the TIFF picture."));
    // Only colour-table and 1-bit forms have colours; RGB bands get an empty table.
    band.setColorTable(m_colors);
    for (int i = 0; i < count; ++i, ++m_next) {
        if (m_rgba) {
            if (m_strip.isNull() || m_next >= m_stripFirst + m_strip.height())
                readStrip();
            // Band and strip share width and format, so one band row is exactly one strip row's
            // bytes.
            std::copy_n(m_strip.constScanLine(m_next - m_stripFirst), band.bytesPerLine(),
                        band.scanLine(i));
        } else if (TIFFReadScanline(m_ctx->tiff, band.scanLine(i), quint32(m_next), 0) < 0) {
            fail("its picture data is damaged");
        }
    }
    // Laid over white as the header describes, so every band is opaque RGB32 like decodeQtRaster's
    // result.
    return overWhite(std::move(band));
}

} // namespace tessaroo
