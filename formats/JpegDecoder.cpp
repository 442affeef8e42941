// SPDX-License-Identifier: GPL-3.0-or-later
// A streaming JPEG decoder over libjpeg.
#include "formats/JpegDecoder.h"

#include "formats/ColourProfile.h"
#include "formats/PictureFile.h"
#include "formats/PictureLimits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#if !defined(JCS_ALPHA_EXTENSIONS)
#error "libjpeg-turbo with the extended colour spaces is needed"
#endif

namespace tessaroo {

namespace {
// A progressive file may hold any number of scans, each one a pass over the blocks of its
// components; a damaged or hostile file with a thousand of them keeps the decoder busy for
// many seconds, even when the scans hold no data at all (the decoder then fills their blocks
// with zeros). Real files have a dozen scans at most, which together go over the picture's
// blocks fewer than 7 times. The work allowed is 20 times over, and at least a few million
// blocks so that small pictures with odd scan scripts still decode; either way at most a
// second of work.
constexpr int kMaxScans = 1000;
constexpr qint64 kScanPasses = 20;
constexpr qint64 kMinBlocksScanned = 4'000'000;
// libjpeg's memory beyond the coefficients of a multi-scan file: row buffers and tables, a
// few megabytes even for the widest picture.
constexpr long kWorkingMemory = 32L << 20;
// Bytes read from a file at once.
constexpr size_t kReadChunk = 64 * 1024;
// Rows asked of the decoder at once: enough for its largest row group (4:2:0 gives 16).
constexpr int kRowBatch = 16;
// The pixels of a large picture, filled once row after row. A fresh 100 MB buffer costs
// tens of thousands of page faults as the decoder first touches it, a fifth of the time of a
// 24-megapixel photo; asked for huge pages (granted on request by common kernels), it costs
// a few dozen.
QImage newRgb32Image(int width, int height)
{
    constexpr size_t kHugePage = size_t(2) << 20;
    const qsizetype stride = qsizetype(width) * 4;
    const size_t bytes = size_t(stride) * size_t(height);
    if (bytes < 4 * kHugePage)
        return QImage(width, height, QImage::Format_RGB32);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return {};
    ::madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(
        static_cast<uchar*>(memory), width, height, stride, QImage::Format_RGB32,
        [](void* pixels) { std::free(pixels); }, memory);
}

} // namespace

JpegError::JpegError(const QString& decoderMessage, int code)
    : Error(code > 0 ? QStringLiteral("JPEG error %1: %2").arg(code).arg(decoderMessage)
                     : QStringLiteral("JPEG error: %1").arg(decoderMessage)),
      m_decoderMessage(decoderMessage), m_code(code)
{
}

struct JpegDecoder::Context
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    int code = 0;
    int parameter = 0; // the number the message names (a precision, a marker)
    JpegMarkers* markers = nullptr;
    // The work done so far and allowed (see kScanPasses).
    int lastScan = 0;
    qint64 blocksScanned = 0;
    qint64 blockBudget = 0;
    // A file source: the file and its buffer.
    jpeg_source_mgr source{};
    PictureFile* file = nullptr;
    std::vector<JOCTET> buffer;
    bool startOfFile = true;

    static Context& of(j_common_ptr cinfo) { return *static_cast<Context*>(cinfo->client_data); }

    // A fatal error: keep the decoder's text and number and return to the call that failed.
    static void errorExit(j_common_ptr cinfo)
    {
        Context& ctx = of(cinfo);
        (*cinfo->err->format_message)(cinfo, ctx.message);
        ctx.code = cinfo->err->msg_code;
        ctx.parameter = cinfo->err->msg_parm.i[0];
        std::longjmp(ctx.jump, 1);
    }

    // The markers that say how the picture is seen, read by JpegMarkers.
    static boolean readApp1(j_decompress_ptr cinfo)
    {
        of(j_common_ptr(cinfo)).markers->readApp1(cinfo);
        return TRUE;
    }
    static boolean readApp2(j_decompress_ptr cinfo)
    {
        of(j_common_ptr(cinfo)).markers->readApp2(cinfo);
        return TRUE;
    }
    // Warnings (corrupt data, data that ends early) are not shown: what decodes is kept.
    static void outputMessage(j_common_ptr) {}

    [[noreturn]] static void stop(Context& ctx)
    {
        ctx.code = 0;
        std::longjmp(ctx.jump, 1);
    }

    // Called before every row of blocks the decoder reads: a new scan adds the blocks of its
    // components to the work, which is refused before the scan is read when it goes over.
    static void checkScans(j_common_ptr cinfo)
    {
        auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
        Context& ctx = of(cinfo);
        if (dinfo->input_scan_number == ctx.lastScan)
            return;
        ctx.lastScan = dinfo->input_scan_number;
        if (dinfo->input_scan_number > kMaxScans) {
            std::snprintf(ctx.message, sizeof ctx.message, "Too many scans (more than %d)",
                          kMaxScans);
            stop(ctx);
        }
        for (int i = 0; i < dinfo->comps_in_scan; ++i)
            ctx.blocksScanned += qint64(dinfo->cur_comp_info[i]->width_in_blocks) *
                                 qint64(dinfo->cur_comp_info[i]->height_in_blocks);
        if (ctx.blocksScanned > ctx.blockBudget) {
            std::snprintf(ctx.message, sizeof ctx.message,
                          "Too many scans for the picture's size (scan %d goes over its blocks "
                          "more than %lld times)",
                          dinfo->input_scan_number, static_cast<long long>(kScanPasses));
            stop(ctx);
        }
    }

    // The file source: what libjpeg's stdio source does, through PictureFile, which refuses
    // to read past the size limit.
    static void initSource(j_decompress_ptr cinfo) { of(j_common_ptr(cinfo)).startOfFile = true; }

    static boolean fillInputBuffer(j_decompress_ptr cinfo)
    {
        Context& ctx = of(j_common_ptr(cinfo));
        qint64 got = 0;
        bool failed = false;
        try {
            got = ctx.file->read(reinterpret_cast<char*>(ctx.buffer.data()),
                                 qint64(ctx.buffer.size()));
        } catch (const Error& error) {
            std::snprintf(ctx.message, sizeof ctx.message, "%s", error.what());
            failed = true;
        }
        if (failed)
            stop(ctx);
        if (got == 0) {
            if (ctx.startOfFile)
                ERREXIT(cinfo, JERR_INPUT_EMPTY);
            // Data ending early: a warning, and an end marker so that decoding finishes.
            WARNMS(cinfo, JWRN_JPEG_EOF);
            ctx.buffer[0] = 0xFF;
            ctx.buffer[1] = JPEG_EOI;
            got = 2;
        }
        ctx.source.next_input_byte = ctx.buffer.data();
        ctx.source.bytes_in_buffer = size_t(got);
        ctx.startOfFile = false;
        return TRUE;
    }

    static void skipInputData(j_decompress_ptr cinfo, long count)
    {
        Context& ctx = of(j_common_ptr(cinfo));
        if (count <= 0)
            return;
        while (count > long(ctx.source.bytes_in_buffer)) {
            count -= long(ctx.source.bytes_in_buffer);
            fillInputBuffer(cinfo);
        }
        ctx.source.next_input_byte += count;
        ctx.source.bytes_in_buffer -= size_t(count);
    }

    static void termSource(j_decompress_ptr) {}
};

JpegDecoder::JpegDecoder() : m_ctx(std::make_unique<Context>())
{
    m_ctx->markers = &m_markers;
    create();
}

// A fresh decompressor for each source: libjpeg-turbo refuses to switch one decompressor
// between a file source and a memory source.
void JpegDecoder::create()
{
    Context& ctx = *m_ctx;
    ctx.cinfo = jpeg_decompress_struct{};
    ctx.cinfo.err = jpeg_std_error(&ctx.errors);
    ctx.errors.error_exit = &Context::errorExit;
    ctx.errors.output_message = &Context::outputMessage;
    ctx.cinfo.client_data = &ctx;
    // Creating the decompressor fails only when memory runs out, raised through error_exit.
    if (!protect([&] { jpeg_create_decompress(&ctx.cinfo); })) {
        m_created = false;
        throw JpegError(QString::fromLatin1(ctx.message), ctx.code);
    }
    m_created = true;
    jpeg_set_marker_processor(&ctx.cinfo, JPEG_APP0 + 1, &Context::readApp1);
    jpeg_set_marker_processor(&ctx.cinfo, JPEG_APP0 + 2, &Context::readApp2);
    ctx.progress.progress_monitor = &Context::checkScans;
    ctx.cinfo.progress = &ctx.progress;
}

void JpegDecoder::renew()
{
    close();
    if (m_created)
        jpeg_destroy_decompress(&m_ctx->cinfo);
    m_created = false;
    create();
}

JpegDecoder::~JpegDecoder()
{
    if (m_created)
        jpeg_destroy_decompress(&m_ctx->cinfo);
}

// Runs one libjpeg call. A fatal error inside it comes back here by longjmp, across libjpeg's
// own C frames only: nothing of ours with a destructor lies in between.
template <class Call> bool JpegDecoder::protect(Call&& call) noexcept
{
    if (setjmp(m_ctx->jump) != 0)
        return false;
    call();
    return true;
}

void JpegDecoder::fail()
{
    const QString message = QString::fromLatin1(m_ctx->message);
    const int code = m_ctx->code;
    const int parameter = m_ctx->parameter;
    const QString name = m_name.isEmpty() ? QStringLiteral("The picture")
                                          : QLatin1Char('"') + m_name + QLatin1Char('"');
    close();
    // JPEGs that libjpeg does not read, told as what they are: medical and scientific
    // pictures with 12 bits a sample, lossless and hierarchical files.
    if (code == JERR_BAD_PRECISION && (parameter == 12 || parameter == 16))
        throw UnsupportedJpeg(QStringLiteral("%1 is a %2-bit JPEG, which this program cannot read.")
                                  .arg(name)
                                  .arg(parameter));
    if (code == JERR_SOF_UNSUPPORTED) {
        const bool lossless =
            parameter == 0xc3 || parameter == 0xc7 || parameter == 0xcb || parameter == 0xcf;
        const bool hierarchical =
            parameter == 0xc5 || parameter == 0xc6 || parameter == 0xcd || parameter == 0xce;
        if (lossless || hierarchical)
            throw UnsupportedJpeg(QStringLiteral("%1 is a %2 JPEG, which this program cannot read.")
                                      .arg(name, lossless ? QStringLiteral("lossless")
                                                          : QStringLiteral("hierarchical")));
    }
    throw JpegError(message, code);
}

void JpegDecoder::close()
{
    if (m_created)
        jpeg_abort_decompress(&m_ctx->cinfo);
    m_ctx->file = nullptr;
    m_file.reset();
    m_data.clear();
    m_cmykRow.clear();
    m_markers.clear();
    m_profileRows.reset();
    m_state = State::Empty;
}

void JpegDecoder::openFile(const QString& path)
{
    renew();
    m_file = std::make_unique<PictureFile>(path);
    m_name = path;
    Context& ctx = *m_ctx;
    ctx.file = m_file.get();
    ctx.buffer.resize(kReadChunk);
    ctx.source = jpeg_source_mgr{};
    ctx.source.init_source = &Context::initSource;
    ctx.source.fill_input_buffer = &Context::fillInputBuffer;
    ctx.source.skip_input_data = &Context::skipInputData;
    ctx.source.resync_to_restart = &jpeg_resync_to_restart;
    ctx.source.term_source = &Context::termSource;
    ctx.cinfo.src = &ctx.source;
    m_state = State::Opened;
}

void JpegDecoder::openData(QByteArray data)
{
    renew();
    m_name.clear();
    m_data = std::move(data);
    // An empty source is refused by libjpeg with its own error, raised here.
    if (!protect([&] {
            jpeg_mem_src(&m_ctx->cinfo, reinterpret_cast<const unsigned char*>(m_data.constData()),
                         static_cast<unsigned long>(m_data.size()));
        }))
        fail();
    m_state = State::Opened;
}

void JpegDecoder::readHeader()
{
    if (m_state == State::Empty)
        throw Error(QStringLiteral("No JPEG data to decode."));
    if (m_state != State::Opened)
        return;
    if (!protect([&] { jpeg_read_header(&m_ctx->cinfo, TRUE); }))
        fail();
    m_state = State::Header;
}

int JpegDecoder::width() const
{
    return hasHeader() ? int(m_ctx->cinfo.image_width) : 0;
}

int JpegDecoder::height() const
{
    return hasHeader() ? int(m_ctx->cinfo.image_height) : 0;
}

QSize JpegDecoder::uprightSize() const
{
    const QSize stored(width(), height());
    return swapsSides(orientation()) ? stored.transposed() : stored;
}

bool JpegDecoder::hasRgbProfile() const
{
    const jpeg_decompress_struct& cinfo = m_ctx->cinfo;
    return hasHeader() && cinfo.num_components == 3 &&
           (cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB) &&
           isConvertibleRgbProfile(m_markers.iccProfile());
}

bool JpegDecoder::needsWholePicture() const
{
    return orientation() != 1 || hasRgbProfile();
}

int JpegDecoder::outputWidth() const
{
    return m_state >= State::Decoding ? int(m_ctx->cinfo.output_width) : width();
}

int JpegDecoder::outputHeight() const
{
    return m_state >= State::Decoding ? int(m_ctx->cinfo.output_height) : height();
}

qint64 JpegDecoder::blocksScanned() const
{
    return m_ctx->blocksScanned;
}

int JpegDecoder::nextRow() const
{
    return m_state >= State::Decoding ? int(m_ctx->cinfo.output_scanline) : 0;
}

void JpegDecoder::start(RowFormat format, QSize fill)
{
    readHeader();
    if (m_state != State::Header)
        throw Error(QStringLiteral("The JPEG decoder is already running."));
    // Nothing is taken for the picture before its size is known to be allowed: libjpeg
    // itself would take the coefficients of a multi-scan file (3 GB for a 344-byte file
    // claiming 32767 x 32767) and go over them before the first row comes out.
    checkPictureSize(width(), height());
    Context& ctx = *m_ctx;
    jpeg_decompress_struct& cinfo = ctx.cinfo;
    // What a multi-scan file of this size needs (libjpeg keeps every block's coefficients,
    // padded to whole MCUs), and the work its scans may do.
    qint64 blocks = 0;
    qint64 paddedBlocks = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        blocks += qint64(c.width_in_blocks) * c.height_in_blocks;
        const qint64 across =
            (qint64(c.width_in_blocks) + c.h_samp_factor - 1) / c.h_samp_factor * c.h_samp_factor;
        const qint64 down =
            (qint64(c.height_in_blocks) + c.v_samp_factor - 1) / c.v_samp_factor * c.v_samp_factor;
        paddedBlocks += across * down;
    }
    // Huffman coding spends at least one bit on every block (on its DC difference, in a
    // sequential scan and in a progressive file's first DC scan alike): data shorter than that
    // is a fragment of the picture its header claims, mostly grey if shown, and a cheap way to
    // make the decoder take and go over the memory of a huge picture. Arithmetic coding can
    // hold a flat picture in less.
    const qint64 sourceBytes = m_file ? m_file->size() : qint64(m_data.size());
    if (!cinfo.arith_code && sourceBytes * 8 < blocks) {
        const QString message =
            QStringLiteral("The file is damaged: %1 bytes cannot hold a picture of %2 x %3 "
                           "pixels.")
                .arg(sourceBytes)
                .arg(width())
                .arg(height());
        close();
        throw JpegError(message, 0);
    }
    cinfo.mem->max_memory_to_use = long(paddedBlocks * qint64(sizeof(JBLOCK))) + kWorkingMemory;
    ctx.lastScan = 0;
    ctx.blocksScanned = 0;
    ctx.blockBudget = std::max(kMinBlocksScanned, blocks * kScanPasses);
    if (!fill.isEmpty()) {
        // The smallest scale that still covers fill; libjpeg-turbo scales by n/8.
        unsigned scale = 1;
        while (scale < 8 && (qint64(width()) * scale + 7) / 8 < fill.width())
            ++scale;
        while (scale < 8 && (qint64(height()) * scale + 7) / 8 < fill.height())
            ++scale;
        cinfo.scale_num = scale;
        cinfo.scale_denom = 8;
    }
    m_format = format;
    // CMYK and YCCK pictures (print files) have no direct RGB output in libjpeg: they come out
    // as CMYK and are turned into RGB here.
    m_cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (m_cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else
        // The X of BGRX is left undefined by libjpeg-turbo; Format_RGB32 needs it at 255,
        // which BGRA promises at the same speed.
        cinfo.out_color_space = format == RowFormat::Rgb32 ? JCS_EXT_BGRA : JCS_EXT_BGR;
    if (!protect([&] { jpeg_start_decompress(&cinfo); }))
        fail();
    if (m_cmyk && format == RowFormat::Bgr24)
        m_cmykRow.assign(size_t(cinfo.output_width) * 4, 0);
    // CMYK and grey pictures with a profile come out of the rows in sRGB already; without one
    // they stay exactly as they always were.
    const int rowBytes = format == RowFormat::Rgb32 ? 4 : 3;
    const QByteArray profile = m_markers.iccProfile();
    if (!profile.isEmpty() && m_cmyk)
        m_profileRows = ProfileRows::create(
            profile,
            cinfo.saw_Adobe_marker ? ProfileRows::Input::InvertedCmyk : ProfileRows::Input::Cmyk,
            rowBytes);
    else if (!profile.isEmpty() && cinfo.jpeg_color_space == JCS_GRAYSCALE)
        m_profileRows = ProfileRows::create(profile, ProfileRows::Input::Grey, rowBytes);
    m_state = State::Decoding;
}

int JpegDecoder::readRows(unsigned char* const* rows, int count)
{
    if (m_state != State::Decoding)
        return 0;
    jpeg_decompress_struct& cinfo = m_ctx->cinfo;
    if (cinfo.output_scanline >= cinfo.output_height) {
        m_state = State::Done;
        return 0;
    }
    JDIMENSION done = 0;
    if (m_cmyk && m_format == RowFormat::Bgr24) {
        // One row at a time through the CMYK buffer, converted into the caller's row.
        unsigned char* buffer = m_cmykRow.data();
        if (!protect([&] { done = jpeg_read_scanlines(&cinfo, &buffer, 1); }))
            fail();
        if (done == 1 && m_profileRows)
            m_profileRows->convert(buffer, rows[0], int(cinfo.output_width));
        else if (done == 1)
            cmykToRgb(buffer, rows[0], 3);
        return int(done);
    }
    if (!protect([&] {
            done = jpeg_read_scanlines(&cinfo, const_cast<JSAMPARRAY>(rows), JDIMENSION(count));
        }))
        fail();
    for (JDIMENSION row = 0; row < done; ++row) {
        if (m_profileRows)
            m_profileRows->convert(rows[row], rows[row], int(cinfo.output_width));
        else if (m_cmyk)
            cmykToRgb(rows[row], rows[row], 4);
    }
    return int(done);
}

// CMYK pixels, 4 bytes each, turned into blue, green, red (and 255 when the output has 4 bytes a
// pixel; in and out may be the same row). Adobe's files (nearly all CMYK JPEGs) store the inks
// inverted: 255 means no ink.
void JpegDecoder::cmykToRgb(const unsigned char* in, unsigned char* out, int outBytes) const
{
    const bool inverted = m_ctx->cinfo.saw_Adobe_marker;
    const JDIMENSION width = m_ctx->cinfo.output_width;
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += outBytes) {
        const int c = inverted ? in[0] : 255 - in[0];
        const int m = inverted ? in[1] : 255 - in[1];
        const int y = inverted ? in[2] : 255 - in[2];
        const int k = inverted ? in[3] : 255 - in[3];
        out[0] = static_cast<unsigned char>((y * k + 127) / 255);
        out[1] = static_cast<unsigned char>((m * k + 127) / 255);
        out[2] = static_cast<unsigned char>((c * k + 127) / 255);
        if (outBytes == 4)
            out[3] = 255;
    }
}

void JpegDecoder::finish()
{
    if (m_state == State::Decoding || m_state == State::Done) {
        // Past the last row only trailing markers remain; a fault there changes no pixel.
        if (m_ctx->cinfo.output_scanline < m_ctx->cinfo.output_height ||
            !protect([&] { jpeg_finish_decompress(&m_ctx->cinfo); }))
            jpeg_abort_decompress(&m_ctx->cinfo);
    }
    close();
}

QImage JpegDecoder::decodeImage(QSize fill)
{
    readHeader();
    const int turn = orientation();
    // The colour conversion, then the turn: a picture without a profile and upright keeps
    // its decoded bytes exactly.
    return uprightImage(decodeInSrgb(swapsSides(turn) ? fill.transposed() : fill), turn);
}

QImage JpegDecoder::decodeStoredImage()
{
    return decodeInSrgb(QSize());
}

QImage JpegDecoder::decodeInSrgb(QSize fill)
{
    readHeader();
    const bool rgbProfile = hasRgbProfile();
    const QByteArray profile = rgbProfile ? iccProfile() : QByteArray();
    start(RowFormat::Rgb32, fill);
    const int rowsWanted = outputHeight();
    QImage image = newRgb32Image(outputWidth(), rowsWanted);
    if (image.isNull()) {
        close();
        throw Error(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.")
                        .arg(outputWidth())
                        .arg(rowsWanted));
    }
    unsigned char* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    unsigned char* rows[kRowBatch];
    while (nextRow() < rowsWanted) {
        const int first = nextRow();
        const int count = std::min(kRowBatch, rowsWanted - first);
        for (int i = 0; i < count; ++i)
            rows[i] = bits + (first + i) * stride;
        if (readRows(rows, count) == 0)
            break;
    }
    finish();
    if (rgbProfile)
        convertToSrgb(image, profile);
    return image;
}

} // namespace tessaroo
