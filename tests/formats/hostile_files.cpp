// SPDX-License-Identifier: GPL-3.0-or-later
// Crafted JPEG files, patched from small files that libjpeg wrote.
#include "hostile_files.h"

#include "picture_makers.h"

#include <QFile>
#include <chrono>
#include <ctime>
#include <fcntl.h>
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
