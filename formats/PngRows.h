// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a PNG picture read through libpng a band at a time, laid over white as the
// program shows every PNG picture.
#pragma once

#include "formats/Picture.h"

#include <QSize>
#include <functional>
#include <memory>

namespace tessaroo {

// Reads from the start of a PNG file, from bytes the source gives in order (up to maxBytes
// into data; 0 at the end). Every band comes as opaque QImage::Format_RGB32 rows, the same
// pixels as decodeQtRaster gives for the whole file: the samples are widened, narrowed and laid
// over white as Qt's reader and the program do it.
//
// Only pictures stored row after row can be read so: an interlaced picture spreads each row
// over seven passes through the file (interlaced() tells it, from the header).
class PngRows final : public RasterRows
{
public:
    using Source = std::function<qint64(char* data, qint64 maxBytes)>;

    // Reads the header, up to the picture data. Throws Error when the data is no readable PNG
    // picture or claims one beyond the limits of PictureLimits.h.
    explicit PngRows(Source source);
    ~PngRows() override;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    QSize size() const { return m_size; }
    bool interlaced() const { return m_interlaced; }
    // True when the file embeds a colour profile (an iCCP chunk).
    bool hasColorProfile() const { return m_colorProfile; }

    // Throws Error when the picture data is damaged or cut short; an interlaced picture is
    // refused (see above).
    QImage next(int maxRows) override;
    // Reads the rest of the file after the last row: damage there is refused too. Throws Error.
    void finish();

private:
    struct Context;
    template <class Call> bool protect(Call&& call) noexcept;
    [[noreturn]] void fail();

    std::unique_ptr<Context> m_ctx;
    QSize m_size;
    bool m_interlaced = false;
    bool m_colorProfile = false;
    int m_next = 0;
};

} // namespace tessaroo
