// SPDX-License-Identifier: GPL-3.0-or-later
// A streaming JPEG decoder over libjpeg: the header for the size, then the rows one batch at a
// time, so that a caller can place each row where it belongs without holding the picture.
#pragma once

#include "formats/Error.h"
#include "formats/JpegMarkers.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace tessaroo {

class PictureFile;

// A fatal decoder error: the decoder's own message and its message number.
class JpegError : public Error
{
public:
    JpegError(const QString& decoderMessage, int code);
    const QString& decoderMessage() const { return m_decoderMessage; }
    int code() const { return m_code; }

private:
    QString m_decoderMessage;
    int m_code;
};

// A JPEG of a kind the decoder does not read at all (12-bit samples, lossless or
// hierarchical coding), said in the program's words with the file's name.
class UnsupportedJpeg : public Error
{
public:
    using Error::Error;
};

class ProfileRows;

class JpegDecoder
{
public:
    // Rows as the caller wants them: 4 bytes a pixel in the order of QImage::Format_RGB32
    // (blue, green, red, 255 in memory), or 3 bytes a pixel in the order of a 24-bit BMP row.
    enum class RowFormat { Rgb32, Bgr24 };

    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // The source: a file, read in small chunks as decoding goes, or bytes held in memory.
    // Either ends what an earlier source was doing. Throws Error when the file cannot be opened,
    // is no regular file or is too large for a picture (see PictureFile.h).
    void openFile(const QString& path);
    void openData(QByteArray data);

    // Parses the header up to the first scan. Throws JpegError when the data is no JPEG or its
    // header is damaged, UnsupportedJpeg when it is a JPEG of a kind the decoder cannot read.
    void readHeader();
    bool hasHeader() const { return m_state >= State::Header; }
    // The size of the pixels as stored.
    int width() const;
    int height() const;
    // What the header says beyond the size (see JpegMarkers.h), and the size of the picture as
    // it is seen: turned as its Exif orientation says.
    int orientation() const { return hasHeader() ? m_markers.orientation() : 1; }
    QByteArray iccProfile() const { return hasHeader() ? m_markers.iccProfile() : QByteArray(); }
    QSize uprightSize() const;
    // Whether the picture as seen differs from the rows as decoded by more than a colour
    // conversion of each row: it is turned, or its RGB profile is converted to sRGB, which
    // decodeImage does on the whole picture. The rows themselves already come in sRGB for a
    // CMYK or grey picture with a profile.
    bool needsWholePicture() const;

    // Starts decoding with the decoder's default settings; the header is read first when it has
    // not been. The picture comes out at full size, or, when fill is given, at the smallest of
    // libjpeg's scales (1/8 to 8/8) that is at least fill on both sides (full size when none
    // is). Throws Error, before any pixel memory is taken, when the header claims a picture
    // beyond the limits of PictureLimits.h, and JpegError.
    //
    // A Huffman-coded file too short to hold one bit for each block of its picture is refused
    // as damaged (JpegError) before decoding starts.
    //
    // The work is bounded: a file whose scans together would go over the picture's blocks far
    // more often than any real file does (a progressive photo has about 10 scans) is stopped
    // with a JpegError, and libjpeg's own memory is capped to what the picture's size needs.
    void start(RowFormat format, QSize fill = QSize());
    // The size of the rows start() decodes: the picture's size, scaled when asked.
    int outputWidth() const;
    int outputHeight() const;
    // Decodes the next rows into rows[0..count), each at least outputWidth() * bytesPerPixel
    // bytes; returns how many were decoded (0 once all are). Throws JpegError. Data that ends
    // early is only a warning: the rows past the end come out grey, as the decoder makes them.
    int readRows(unsigned char* const* rows, int count);
    int nextRow() const;
    // Reads to the end of the data (errors past the last row no longer matter).
    void finish();

    // The whole picture as a QImage::Format_RGB32 as it is to be seen: upright as its Exif
    // orientation says, in sRGB when it has a colour profile, after checking the size
    // against the program's picture limits; scaled as start() does when fill (of the upright
    // picture) is given. Throws Error, JpegError or UnsupportedJpeg.
    QImage decodeImage(QSize fill = QSize());
    // The same at full size and not turned: the pixels as stored, in sRGB. The caller turns
    // them as orientation() says (see UprightMap in JpegMarkers.h).
    QImage decodeStoredImage();

    // The blocks that the scans read so far went over (each scan counts the blocks of its
    // components): the measure of work the decoder bounds.
    qint64 blocksScanned() const;

private:
    struct Context;
    enum class State { Empty, Opened, Header, Decoding, Done };

    template <class Call> bool protect(Call&& call) noexcept;
    [[noreturn]] void fail();
    void create();
    void renew();
    void close();
    void cmykToRgb(const unsigned char* in, unsigned char* out, int outBytes) const;
    bool hasRgbProfile() const;
    QImage decodeInSrgb(QSize fill);

    std::unique_ptr<Context> m_ctx;
    bool m_created = false;
    State m_state = State::Empty;
    RowFormat m_format = RowFormat::Rgb32;
    bool m_cmyk = false;
    QByteArray m_data;
    std::unique_ptr<PictureFile> m_file;
    QString m_name; // the file's name in messages, empty for data held in memory
    JpegMarkers m_markers;
    std::unique_ptr<ProfileRows> m_profileRows; // a CMYK or grey picture's rows into sRGB
    std::vector<unsigned char> m_cmykRow;       // one CMYK row, when rows are wanted as BGR
};

} // namespace tessaroo
