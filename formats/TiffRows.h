// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a TIFF picture's first page read through libtiff a strip at a time, laid over
// white as the program shows every TIFF picture.
#pragma once

#include "formats/Picture.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

namespace tessaroo {

// Reads a TIFF file through read (up to length bytes from offset into data; fewer at the end)
// of fileSize bytes. The rows come in the form that Qt's reader gives the whole page in
// (qtFormat, as QImageReader::imageFormat() names it): through libtiff's RGBA reading for
// 32-bit pixels, as the file's own samples for gray, colour-table and 1-bit ones, then laid
// over white, so that every band holds the pixels decodeQtRaster gives for those rows, as
// opaque QImage::Format_RGB32.
//
// Only some pages can be read so (readable() tells it, from the header): pages in strips of a
// bounded size, upright (no orientation tag that turns them), without a colour profile, in one
// of those forms.
class TiffRows final : public RasterRows
{
public:
    using Reader = std::function<qint64(qint64 offset, qint64 length, char* data)>;

    // Reads the header of the first page. Throws Error when the data is no readable TIFF
    // picture or claims one beyond the limits of PictureLimits.h.
    TiffRows(Reader read, qint64 fileSize, QImage::Format qtFormat);
    ~TiffRows() override;
    TiffRows(const TiffRows&) = delete;
    TiffRows& operator=(const TiffRows&) = delete;

    QSize size() const { return m_size; }
    bool readable() const { return m_readable; }

    // Throws Error when the picture data is damaged or cut short, or the page cannot be read
    // row by row.
    QImage next(int maxRows) override;

private:
    struct Context;
    [[noreturn]] void fail(const char* what);
    void readStrip();

    std::unique_ptr<Context> m_ctx;
    QSize m_size;
    QImage::Format m_format;
    bool m_readable = false;
    bool m_rgba = false; // through libtiff's RGBA reading, else the samples as they are
    quint32 m_rowsPerStrip = 0;
    QList<QRgb> m_colors;
    QImage m_strip;       // the strip read last, top row first, in m_format
    int m_stripFirst = 0; // its first row in the page
    int m_next = 0;       // the page's row that next() gives next
};

} // namespace tessaroo
