// SPDX-License-Identifier: GPL-3.0-or-later
// PNG rows through libpng, a band at a time.
#include "formats/PngRows.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"
#include "formats/QtRasterDecoder.h"

#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace tessaroo {

namespace {

// libpng's allocation for any one chunk other than the picture data (text, profiles): no real
// file comes near it, and a few hundred bytes claiming more are refused without taking it.
constexpr png_alloc_size_t kMaxChunkBytes = 16 * 1024 * 1024;

} // namespace

struct PngRows::Context
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump{};
    char message[200] = {};
    Source source;
    QImage::Format rowFormat = QImage::Format_RGB32; // of the rows as libpng gives them

    // Freed here, also when the constructor gives up half-way.
    ~Context() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

    static Context& of(png_structp png) { return *static_cast<Context*>(png_get_error_ptr(png)); }

    static void error(png_structp png, png_const_charp text)
    {
        Context& ctx = of(png);
        std::snprintf(ctx.message, sizeof ctx.message, "%s", text);
        std::longjmp(ctx.jump, 1);
    }
    static void warning(png_structp, png_const_charp) {}

    // The source may throw (a held file that changed): its message goes back to the caller
    // through libpng's own error path.
    static void read(png_structp png, png_bytep data, size_t length)
    {
        Context& ctx = *static_cast<Context*>(png_get_io_ptr(png));
        qint64 got = 0;
        bool failed = false;
        try {
            got = ctx.source(reinterpret_cast<char*>(data), qint64(length));
        } catch (const Error& failure) {
            std::snprintf(ctx.message, sizeof ctx.message, "%s",
                          failure.message().toUtf8().constData());
            failed = true;
        }
        // Out of the handler first: the exception is gone before libpng's frames are left.
        if (failed)
            std::longjmp(ctx.jump, 1);
        if (got != qint64(length))
            png_error(png, "the file ends inside the picture");
    }
};

// Runs libpng calls. An error inside them comes back here by longjmp, across libpng's own C
// frames only: nothing of ours with a destructor lies in between.
template <class Call> bool PngRows::protect(Call&& call) noexcept
{
    if (setjmp(m_ctx->jump) != 0)
        return false;
    call();
    return true;
}

void PngRows::fail()
{
    // A held file's own message stands as it is; libpng's gets the kind named.
    const QString text = QString::fromUtf8(m_ctx->message);
    if (text.startsWith(QLatin1String("The ")))
        throw Error(text);
    throw Error(QStringLiteral("The file is not a readable PNG picture (%1).").arg(text));
}

PngRows::PngRows(Source source) : m_ctx(std::make_unique<Context>())
{
    Context& ctx = *m_ctx;
    ctx.source = std::move(source);
    ctx.png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, &Context::error, &Context::warning);
    if (!ctx.png)
        throw Error(QStringLiteral("There is not enough memory to read the PNG picture."));
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    bool hasAlpha = false, hasTransparency = false;
    const bool read = protect([&] {
        ctx.info = png_create_info_struct(ctx.png);
        if (!ctx.info)
            png_error(ctx.png, "out of memory");
        png_set_read_fn(ctx.png, &ctx, &Context::read);
        png_set_chunk_malloc_max(ctx.png, kMaxChunkBytes);
        // Texts are never read: left unread, a file of compressed texts by the dozen costs
        // nothing to inflate.
        static const png_byte texts[] = "tEXt\0zTXt\0iTXt";
        png_set_keep_unknown_chunks(ctx.png, PNG_HANDLE_CHUNK_NEVER, texts, 3);
        png_read_info(ctx.png, ctx.info);
        png_get_IHDR(ctx.png, ctx.info, &width, &height, &depth, &colorType, &interlace, nullptr,
                     nullptr);
        hasAlpha = colorType & PNG_COLOR_MASK_ALPHA;
        hasTransparency = png_get_valid(ctx.png, ctx.info, PNG_INFO_tRNS);
        m_colorProfile = png_get_valid(ctx.png, ctx.info, PNG_INFO_iCCP);
    });
    if (!read)
        fail();
    checkPictureSize(qint64(width), qint64(height));
    m_size = QSize(int(width), int(height));
    m_interlaced = interlace != PNG_INTERLACE_NONE;

    // The rows in the form Qt's reader gives the whole picture, so that laying them over white
    // gives the same pixels: 16-bit samples stay 16-bit, the others become 32-bit pixels.
    const bool ok = protect([&] {
        if (depth == 16) {
            if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
                png_set_swap(ctx.png);
            if (colorType == PNG_COLOR_TYPE_GRAY && !hasTransparency) {
                ctx.rowFormat = QImage::Format_Grayscale16;
            } else {
                png_set_expand(ctx.png);
                png_set_gray_to_rgb(ctx.png);
                if (hasAlpha || hasTransparency) {
                    ctx.rowFormat = QImage::Format_RGBA64;
                } else {
                    png_set_filler(ctx.png, 0xFFFF, PNG_FILLER_AFTER);
                    ctx.rowFormat = QImage::Format_RGBX64;
                }
            }
        } else {
            png_set_expand(ctx.png);
            png_set_gray_to_rgb(ctx.png);
            // Blue, green, red, alpha in memory: QImage's 32-bit pixels on this byte order.
            if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
                png_set_bgr(ctx.png);
            else
                png_set_swap_alpha(ctx.png);
            if (hasAlpha || hasTransparency) {
                ctx.rowFormat = QImage::Format_ARGB32;
            } else {
                png_set_filler(ctx.png, 0xFF,
                               QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FILLER_AFTER
                                                                             : PNG_FILLER_BEFORE);
                ctx.rowFormat = QImage::Format_RGB32;
            }
        }
        png_read_update_info(ctx.png, ctx.info);
    });
    if (!ok)
        fail();
}

PngRows::~PngRows() = default;

QImage PngRows::next(int maxRows)
{
    if (m_interlaced)
        throw Error(QStringLiteral("An interlaced PNG picture cannot be read row by row."));
    const int count = std::min(maxRows, m_size.height() - m_next);
    if (count <= 0)
        return {};
    QImage band(m_size.width(), count, m_ctx->rowFormat);
    if (band.isNull())
        throw Error(QStringLiteral("There is not enough memory to read the PNG picture."));
    uchar* const first = band.bits();
    const qsizetype stride = band.bytesPerLine();
    if (!protect([&] {
            for (int i = 0; i < count; ++i)
                png_read_row(m_ctx->png, first + i * stride, nullptr);
        }))
        fail();
    m_next += count;
    return overWhite(std::move(band));
}

void PngRows::finish()
{
    if (!protect([&] { png_read_end(m_ctx->png, nullptr); }))
        fail();
}

} // namespace tessaroo
