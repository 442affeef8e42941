// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file through a temporary file and a rename.
#include "formats/AtomicFile.h"

#include "formats/Error.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaroo {

namespace {

// Every temporary file the writer names starts so, followed by the writing process's id:
// ".tessaroo-1234-a8Zk3q". Short, so that a target name at the length limit leaves room.
constexpr char kTempPrefix[] = ".tessaroo-";
// A named temporary file untouched for this long belongs to a writer that has ended.
constexpr time_t kStaleAfterSeconds = 60 * 60;
// The symbolic links the system follows in one path (Linux's MAXSYMLINKS).
constexpr int kMaxLinks = 40;

// File systems without Unix permissions (FAT and exFAT on USB sticks, NTFS, SMB shares through
// FUSE or the kernel) refuse to set a mode or an owner they cannot hold: FUSE file systems
// with "Function not implemented", the kernel's with "Operation not permitted" or "not
// supported". The file then has what the file system gives every file.
bool permissionsNotHeld(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP;
}

bool anonymousTemporariesAllowed = true;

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

// Removes temporary files that earlier writers of this program left in the folder: those of
// a process that no longer runs, and any not written to for an hour. Only the user's own
// regular files of the writer's name pattern are touched.
void removeStaleTemporaries(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = std::time(nullptr);
    const uid_t user = ::geteuid();
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, kTempPrefix, sizeof kTempPrefix - 1) != 0)
            continue;
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(name + sizeof kTempPrefix - 1, &end, 10);
        if (errno != 0 || pid <= 0 || end == name + sizeof kTempPrefix - 1 || *end != '-' ||
            std::strlen(end + 1) != 6)
            continue;
        struct stat st
        {
        };
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != user)
            continue;
        const bool writerGone = pid != self && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        const bool untouched = now - st.st_mtime > kStaleAfterSeconds;
        if (writerGone || untouched)
            ::unlinkat(::dirfd(dir), name, 0);
    }
    ::closedir(dir);
}

// A temporary name in the folder that nothing holds yet is made by the caller's attempt;
// this gives a candidate.
QByteArray temporaryName(const QByteArray& folder)
{
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = folder + '/' + kTempPrefix + QByteArray::number(::getpid()) + '-';
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

} // namespace

void setAnonymousTemporariesAllowed(bool allowed)
{
    anonymousTemporariesAllowed = allowed;
}

QByteArray AtomicFile::finalTarget(const QByteArray& path) const
{
    // Saving to a symbolic link replaces the file it leads to and keeps the link, as editors
    // do; a link to a link is followed to the end, through as many links as the system
    // follows when it opens a file (40 on Linux): one more is a loop.
    QByteArray current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(current.constData(), buffer, sizeof buffer);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT)
                return current; // not a link, or nothing there yet
            fail(errno);
        }
        if (links == kMaxLinks)
            break;
        if (size_t(length) == sizeof buffer)
            fail(ENAMETOOLONG);
        QByteArray next(buffer, length);
        if (!next.startsWith('/'))
            next = folderOf(current) + '/' + next;
        current = next;
    }
    fail(ELOOP);
}

AtomicFile::AtomicFile(const QString& path) : m_path(path)
{
    m_target = finalTarget(QFile::encodeName(path));
    struct stat existing
    {
    };
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        fail(errno); // a name too long, a folder that is a file: nothing would come of it
    if (exists && S_ISDIR(existing.st_mode))
        fail(EISDIR);
    // A device, a pipe or a socket is never replaced by a file (a link to /dev/null stays
    // the system's /dev/null).
    if (exists && !S_ISREG(existing.st_mode))
        fail(QStringLiteral("Not a regular file"));
    const bool replacing = exists;
    if (replacing) {
        // A read-only file stays as it is. The administrator may write any file, but not
        // one that nobody may write.
        if (::geteuid() == 0) {
            if ((existing.st_mode & 0222) == 0)
                fail(EACCES);
        } else if (::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0) {
            fail(errno);
        }
    }
    const QByteArray folder = folderOf(m_target);
    removeStaleTemporaries(folder);

    // An anonymous file in the folder has no name until commit(): a writer killed on the way
    // leaves nothing behind. It is named through /proc, so both must be there.
    if (anonymousTemporariesAllowed && ::access("/proc/self/fd", X_OK) == 0) {
        m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(errno);
    }
    if (m_fd < 0) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempName = temporaryName(folder);
            m_fd = ::open(m_tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST) {
                m_tempName.clear();
                fail(errno);
            }
        }
        if (m_fd < 0) {
            m_tempName.clear();
            fail(EEXIST);
        }
    }
    // The finished file has the owner and the permissions of the file it replaces (without
    // set-user-id, set-group-id and sticky bits, which a saved picture never needs), or those
    // of any new file. Taking the owner only works for the administrator, the group only
    // where the user belongs to it; otherwise the file is the user's own.
    if (replacing && ::fchown(m_fd, existing.st_uid, existing.st_gid) != 0)
        (void)::fchown(m_fd, uid_t(-1), existing.st_gid);
    const mode_t mode = replacing ? existing.st_mode & 0777 : newFileMode();
    if (::fchmod(m_fd, mode) != 0 && !permissionsNotHeld(errno)) {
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
    if (m_fd < 0)
        fail(EBADF);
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
        m_size = std::max(m_size, offset);
    }
}

void AtomicFile::commit()
{
    if (m_fd < 0 || m_committed)
        return;
    // The data reaches the disk before the name does: after a power loss the target holds
    // either its old content or the whole new one.
    int error = 0;
    if (::fsync(m_fd) != 0)
        error = errno;
    if (error == 0 && m_tempName.isEmpty()) {
        // The anonymous file gets a temporary name of its own first, as linkat cannot
        // replace an existing name.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        const QByteArray folder = folderOf(m_target);
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = temporaryName(folder);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                m_tempName = name;
                break;
            }
            if (errno != EEXIST) {
                error = errno;
                break;
            }
        }
        if (error == 0 && m_tempName.isEmpty())
            error = EEXIST;
    }
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    if (error == 0 && ::rename(m_tempName.constData(), m_target.constData()) != 0)
        error = errno;
    if (error != 0) {
        discard();
        fail(error);
    }
    m_committed = true;
    m_tempName.clear();
    // The rename itself is made durable by syncing the folder. A file system that cannot
    // sync a folder (EINVAL) has nothing more to do.
    const int dir = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const bool failed = ::fsync(dir) != 0 && errno != EINVAL && errno != EROFS;
        const int syncError = errno;
        ::close(dir);
        if (failed)
            fail(syncError);
    }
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
    fail(QString::fromLocal8Bit(std::strerror(error)));
}

void AtomicFile::fail(const QString& reason) const
{
    throw Error(QStringLiteral("Cannot create file \"%1\". %2.")
                    .arg(QFileInfo(m_path).absoluteFilePath(), reason));
}

void writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace tessaroo
