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
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

QByteArray withEmptyScans(const QByteArray& progressive, int scans)
{
    int existing = 0;
    for (qsizetype at = progressive.indexOf(kStartOfScan); at >= 0;
         at = progressive.indexOf(kStartOfScan, at + 2))
        ++existing;
    const qsizetype last = progressive.lastIndexOf(kStartOfScan);
    const int length = (uchar(progressive[last + 2]) << 8) | uchar(progressive[last + 3]);
    const QByteArray header = progressive.mid(last, 2 + length);
    QByteArray out = progressive.left(progressive.lastIndexOf(kEndOfImage));
    out += header.repeated(std::max(0, scans - existing));
    out += kEndOfImage;
    return out;
}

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
    const quint32 crc = quint32(libdeflate_crc32(0, out.constData() + 12, 17));
    qToBigEndian(crc, out.data() + 29);
    return out;
}

QByteArray tiffClaiming(quint32 width, quint32 height)
{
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
    const quint32 count = sizeof entries / sizeof entries[0];
    const quint32 dataOffset = 8 + 2 + count * 12 + 4;
    u16(quint16(count));
    for (const auto& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(1);
        if (e.type == 3) {
            u16(quint16(e.value));
            u16(0);
        } else {
            u32(e.tag == 273 ? dataOffset : e.value);
        }
    }
    u32(0); // no further directory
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
    bits &= ~quint32(0x0FFFFFFF);
    bits |= quint32(width - 1) | (quint32(height - 1) << 14);
    qToLittleEndian(bits, out.data() + 21);
    return out;
}

QByteArray pngWithTextChunks(const QByteArray& png, int chunks, int textBytes)
{
    if (png.size() < 45 || png.right(8).left(4) != "IEND")
        throw std::logic_error("no PNG ending in IEND");
    // Keyword, its zero byte, the compression method (0, deflate), then zlib data.
    const QByteArray text(textBytes, 'a');
    std::vector<char> packed(libdeflate_zlib_compress_bound(nullptr, size_t(textBytes)));
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(12);
    const size_t size = libdeflate_zlib_compress(compressor, text.constData(), text.size(),
                                                 packed.data(), packed.size());
    libdeflate_free_compressor(compressor);
    const QByteArray data =
        QByteArray("zTXtComment\0\0", 14) + QByteArray(packed.data(), qsizetype(size));
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size() - 4), chunk.data());
    chunk += data;
    char crc[4];
    qToBigEndian(quint32(libdeflate_crc32(0, data.constData(), size_t(data.size()))), crc);
    chunk.append(crc, 4);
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
    const quint32 frameBytes = qFromLittleEndian<quint32>(stillWebp.constData() + 16);
    const QByteArray frame = stillWebp.mid(12, 8 + qsizetype(frameBytes + (frameBytes & 1)));
    const quint32 bits = qFromLittleEndian<quint32>(stillWebp.constData() + 21);
    const int frameWidth = int(bits & 0x3FFF) + 1;
    const int frameHeight = int((bits >> 14) & 0x3FFF) + 1;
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
    return QByteArray("RIFF") + QByteArray(size, 4) + body;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

FifoWithWatchdog::FifoWithWatchdog(const QString& path) : m_path(QFile::encodeName(path))
{
    m_made = ::mkfifo(m_path.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_thread = std::thread([this] {
        using namespace std::chrono;
        const auto until = steady_clock::now() + seconds(10);
        while (!m_done && steady_clock::now() < until)
            std::this_thread::sleep_for(milliseconds(20));
        // Succeeds only while a reader waits; releases it with an empty file.
        while (!m_done) {
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(milliseconds(20));
        }
    });
}

FifoWithWatchdog::~FifoWithWatchdog()
{
    m_done = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace tessaroo::test
