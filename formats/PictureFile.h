// SPDX-License-Identifier: GPL-3.0-or-later
// The one place picture files are read: regular files only, never more bytes than the largest
// picture allowed can need.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tessaroo {

// The most bytes a picture file may hold: 4 bytes a pixel of the largest picture allowed and
// room for headers. No real file of any kind the program reads comes near it.
qint64 maxPictureFileBytes();

// A picture file opened for reading. Devices, FIFOs, sockets and folders are refused when
// opened, without blocking (a FIFO with no writer would hold the program forever), and reads
// stop one byte past maxPictureFileBytes() even when the file grows while it is read (the one
// byte tells a file that is too large from one that ends at the limit).
class PictureFile
{
public:
    // Throws Error with a message for the user when the file cannot be opened, is no regular
    // file or is larger than maxPictureFileBytes().
    explicit PictureFile(const QString& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    const QString& path() const { return m_path; }
    // The size when opened.
    qint64 size() const { return m_size; }

    // Up to maxBytes into data; 0 at the end of the file or of the bytes allowed. Throws
    // Error when the system refuses the read.
    qint64 read(char* data, qint64 maxBytes);
    // The whole file. Throws Error.
    QByteArray readAll();

    // Up to maxBytes from the given offset, without moving the position of read(); fewer at
    // the end of the file. Safe to call from several threads at once. Throws Error when the
    // system refuses the read.
    qint64 readAt(qint64 offset, char* data, qint64 maxBytes) const;

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_left = 0; // bytes still allowed
};

} // namespace tessaroo
