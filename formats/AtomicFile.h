// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file safely: the new content goes to a temporary file in the same folder, which
// is renamed over the target only once it is complete.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tessaroo {

// A file being written. Nothing is visible under the target name until commit() succeeds:
// a failure at any step, or an object destroyed without commit(), leaves an existing file of
// that name as it was and removes the temporary file. Every failure throws Error with a text
// that names the target path and the system's reason.
class AtomicFile
{
public:
    // Creates the temporary file beside the target.
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends after the last byte written by write().
    void write(QByteArrayView bytes);
    // Writes at a byte offset, for formats whose parts are not produced in file order; a gap
    // left before the end reads as zero bytes.
    void writeAt(qint64 offset, QByteArrayView bytes);
    // Flushes the data to the disk and renames the temporary file over the target.
    void commit();

    const QString& path() const { return m_path; }

private:
    [[noreturn]] void fail(int error) const;
    void discard();

    QString m_path;
    QByteArray m_tempName; // in the file system's encoding
    int m_fd = -1;
    qint64 m_position = 0;
    bool m_committed = false;
};

// Writes the bytes as the whole content of the file at path, through an AtomicFile.
void writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace tessaroo
