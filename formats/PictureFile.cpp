// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and reading picture files: regular files only, within the size limit.
#include "formats/PictureFile.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaroo {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

qint64 maxPictureFileBytes()
{
    return maxPicturePixels() * 4 + 65536;
}

PictureFile::PictureFile(const QString& path) : m_path(path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; a regular
    // file reads the same either way, and the flag is cleared below.
    const QByteArray name = QFile::encodeName(path);
    do
        m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw Error(QStringLiteral("Cannot open \"%1\": %2").arg(path, systemError(errno)));
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw Error(QStringLiteral("Cannot open \"%1\": %2").arg(path, systemError(error)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw Error(QStringLiteral("Cannot open \"%1\": it is not a regular file (%2).")
                        .arg(path, S_ISDIR(info.st_mode)    ? QStringLiteral("a folder")
                                   : S_ISFIFO(info.st_mode) ? QStringLiteral("a pipe")
                                   : S_ISSOCK(info.st_mode) ? QStringLiteral("a socket")
                                                            : QStringLiteral("a device")));
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags != -1)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_size = qint64(info.st_size);
    // One byte past the limit is allowed to be read, so that a file grown beyond it is told
    // from one that ends exactly there.
    m_left = maxPictureFileBytes() + 1;
    if (m_size >= m_left) {
        ::close(m_fd);
        throw Error(QStringLiteral("The file \"%1\" is too large for a picture (%2 bytes).")
                        .arg(path)
                        .arg(m_size));
    }
}

PictureFile::~PictureFile()
{
    ::close(m_fd);
}

qint64 PictureFile::read(char* data, qint64 maxBytes)
{
    const qint64 wanted = std::min(maxBytes, m_left);
    if (wanted <= 0)
        return 0;
    ssize_t got;
    do
        got = ::read(m_fd, data, size_t(wanted));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, systemError(errno)));
    m_left -= got;
    return qint64(got);
}

QByteArray PictureFile::readAll()
{
    // The size when opened is the usual length; a file that grows meanwhile is read on, up to
    // one byte past the limit, and then refused rather than cut.
    const qint64 limit = maxPictureFileBytes();
    QByteArray data;
    data.resize(qsizetype(std::min(m_size + 1, limit + 1)));
    qint64 done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > limit)
                throw Error(QStringLiteral(
                                "The file \"%1\" is too large for a picture (more than %2 bytes).")
                                .arg(m_path)
                                .arg(limit));
            data.resize(qsizetype(std::min(done * 2, limit + 1)));
        }
        const qint64 got = read(data.data() + done, data.size() - done);
        if (got == 0)
            break;
        done += got;
    }
    data.truncate(qsizetype(done));
    return data;
}

qint64 PictureFile::readAt(qint64 offset, char* data, qint64 maxBytes) const
{
    qint64 done = 0;
    while (done < maxBytes) {
        const ssize_t got =
            ::pread(m_fd, data + done, size_t(maxBytes - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(m_path, systemError(errno)));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace tessaroo
