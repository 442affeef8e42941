// SPDX-License-Identifier: GPL-3.0-or-later
// A picture file kept open after it was read once, so that its pixels are read again where they
// are needed instead of being held in memory; every later read is checked against the first.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tessaroo {

class PictureFile;

// The file stays open for as long as the picture lives: a file replaced under its name (as
// editors save, through a new file and a rename) or deleted is still read as it was. A file
// changed in place is told by its contents: each block of the file is checked against the
// checksum it had when loaded, so that a changed, cut or unreadable file is refused with a
// message, never decoded into a crash or a wrong picture.
//
// Copying the bytes when the picture is loaded would do as well but hold the whole file in
// memory, 72 MB for a 24-megapixel bitmap; the checksums take 64 bytes a megabyte.
class HeldFile
{
public:
    // The file is read once, from the start, through readOnce() and finishReading(); the
    // checksums are taken as it goes.
    explicit HeldFile(std::unique_ptr<PictureFile> file);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    const QString& path() const;

    // The next bytes of the first reading, up to maxBytes; 0 at the end. Throws Error when
    // the system refuses the read.
    qint64 readOnce(char* data, qint64 maxBytes);
    // Reads what the first reading left, to the end of the file. Throws Error as readOnce()
    // does, and when the file grew beyond the size of any picture while it was read.
    void finishReading();
    // The size it had when it was read, once finishReading() is done.
    qint64 size() const { return m_size; }

    // The bytes [offset, offset + length) into data, as they were when the file was read,
    // cut at the end it had then; returns how many. Safe to call from several threads at
    // once. Throws Error when the file no longer holds those bytes (changed, cut short or
    // unreadable).
    qint64 read(qint64 offset, qint64 length, char* data) const;

    // A reader of the file from its start, in order, through read(): up to maxBytes into
    // data each time, 0 at the end. It reads whole blocks ahead, so that many small reads
    // check each block once. Throws Error as read() does.
    std::function<qint64(char* data, qint64 maxBytes)> reader() const;

    // The message of the Error that read() throws for a changed file.
    QString changedMessage() const;

private:
    static constexpr qint64 kBlockBytes = 64 * 1024;

    void take(const char* data, qint64 length);

    std::unique_ptr<PictureFile> m_file;
    qint64 m_size = 0;                     // bytes read so far, then the file's size
    quint32 m_running = 0;                 // the checksum of the block being read
    std::vector<quint32> m_blockChecksums; // of each kBlockBytes of the file, the last shorter
};

} // namespace tessaroo
