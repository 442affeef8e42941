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
