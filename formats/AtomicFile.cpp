// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file through a temporary file and a rename.
#include "formats/AtomicFile.h"

#include "formats/Error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaroo {

namespace {

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The permissions a new file gets from the process's file-creation mask. umask() can only be
// read by setting it, so it is set back at once (the program has a single thread).
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing
    {
    };
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(EISDIR);
    // A short fixed name, so that a target name at the length limit still leaves room.
    m_tempName = folderOf(target) + "/.tessaroo-XXXXXX";
    m_fd = ::mkstemp(m_tempName.data());
    if (m_fd < 0)
        fail(errno);
    // mkstemp makes the file private; the finished file gets the permissions of the file it
    // replaces, or those of any new file.
    const mode_t mode =
        exists && S_ISREG(existing.st_mode) ? existing.st_mode & 07777 : newFileMode();
    if (::fchmod(m_fd, mode) != 0) {
        const int error = errno;
        discard();
        fail(error);
    }
}

AtomicFile::~AtomicFile()
{
    if (!m_committed)
        discard();
}

void AtomicFile::write(QByteArrayView bytes)
{
    writeAt(m_position, bytes);
    m_position += bytes.size();
}

void AtomicFile::writeAt(qint64 offset, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::pwrite(m_fd, data, size_t(left), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that makes no progress without an error code is a full disk.
            const int error = written < 0 ? errno : ENOSPC;
            discard();
            fail(error);
        }
        data += written;
        offset += written;
        left -= written;
    }
}

void AtomicFile::commit()
{
    if (m_fd < 0 || m_committed)
        return;
    int error = 0;
    if (::fsync(m_fd) != 0)
        error = errno;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    if (error == 0 && ::rename(m_tempName.constData(), QFile::encodeName(m_path).constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        fail(error);
    }
    m_committed = true;
    m_tempName.clear();
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(m_tempName.constData());
        m_tempName.clear();
    }
}

void AtomicFile::fail(int error) const
{
    throw Error(QStringLiteral("Cannot create file \"%1\". %2.")
                    .arg(QFileInfo(m_path).absoluteFilePath(),
                         QString::fromLocal8Bit(std::strerror(error))));
}

void writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace tessaroo
