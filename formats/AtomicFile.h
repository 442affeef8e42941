// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file safely: the new content goes to a temporary file in the same folder, which
// is synced and renamed over the target only once it is complete.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tessaroo {

// A file being written. Nothing is visible under the target name until commit() succeeds:
// a failure at any step, or an object destroyed without commit(), leaves an existing file of
// that name as it was and removes the temporary file. Every failure throws Error with a text
// that names the target path and the system's reason.
//
// A symbolic link is written through: the file it leads to is replaced and the link stays.
// A file the user may not write is refused, and so is anything that is not a plain file. A replaced
// file keeps its owner where possible and its permissions, less the set-user-id, set-group-id and
// sticky bits; a new one gets the usual permissions of new files. On a file system without Unix
// permissions (FAT, exFAT, NTFS, SMB) the file has the mode and owner the file system gives it,
// with the same promise of a whole file or none. The temporary file is anonymous
// where the file system allows it (nothing is left if the program is killed); otherwise it is named
// ".tessaroo-<process id>-<6 letters>", and such leftovers of ended writers are removed from
// the folder the next time a file is written there.
class AtomicFile
{
public:
    // Creates the temporary file beside the target (beside the file a link leads to).
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends after the last byte written by write().
    void write(QByteArrayView bytes);
    // Writes at a byte offset, for formats whose parts are not produced in file order; a gap
    // left before the end reads as zero bytes.
    void writeAt(qint64 offset, QByteArrayView bytes);
    // Flushes the data to the disk, renames the temporary file over the target and flushes
    // the folder.
    void commit();

    const QString& path() const { return m_path; }
    // The bytes written so far, to the furthest end of any write.
    qint64 size() const { return m_size; }

private:
    [[noreturn]] void fail(int error) const;
    [[noreturn]] void fail(const QString& reason) const;
    QByteArray finalTarget(const QByteArray& path) const;
    void discard();

    QString m_path;
    QByteArray m_target;   // the file replaced, links followed; in the file system's encoding
    QByteArray m_tempName; // empty while the temporary file is anonymous
    int m_fd = -1;
    qint64 m_position = 0;
    qint64 m_size = 0;
    bool m_committed = false;
};

// Anonymous temporary files are used wherever the file system has them. Tests turn them off
// to see what happens on file systems without them.
void setAnonymousTemporariesAllowed(bool allowed);

// Writes the bytes as the whole content of the file at path, through an AtomicFile.
void writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace tessaroo
