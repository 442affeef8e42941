// SPDX-License-Identifier: GPL-3.0-or-later
// Raster pictures held as their file.
#include "formats/HeldRaster.h"

#include "formats/Error.h"
#include "formats/HeldFile.h"

#include <algorithm>

namespace tessaroo {

namespace {

// Rows decoded at a time where the full picture is put together.
constexpr int kBandRows = 64;

// The rows of a held picture, which they keep alive while they are read.
class KeepingRows final : public RasterRows
{
public:
    // Holding the picture keeps the HeldRaster, and with it the HeldFile that m_rows reads from,
    // alive until these rows are destroyed.
    KeepingRows(std::shared_ptr<const HeldRaster> picture, std::unique_ptr<RasterRows> rows)
        : m_picture(std::move(picture)), m_rows(std::move(rows))
    {
    }
    QImage next(int maxRows) override { return m_rows->next(maxRows); }

private:
    std::shared_ptr<const HeldRaster> m_picture;
    std::unique_ptr<RasterRows> m_rows;
};

} // namespace

// The integer steps keep the kept copy at least kKeptCover in each direction whenever the picture
// is that large. A picture 4.5 times the cover width gets step 4.
Thinning::Thinning(QSize picture)
    : stepX(std::max(1, picture.width() / kKeptCover.width())),
      stepY(std::max(1, picture.height() / kKeptCover.height())),
      kept(picture.width() / stepX, picture.height() / stepY)
{
}

KeptCopyMaker::KeptCopyMaker(QSize picture) : m_thinning(picture) {}

void KeptCopyMaker::take(const QImage& band)
{
    // The copy is created on the first band, which supplies the pixel format and colour table.
    if (m_kept.isNull()) {
        m_kept = QImage(m_thinning.kept, band.format());
        if (m_kept.isNull())
            throw Error(QStringLiteral("There is not enough memory for the picture's copy."));
        m_kept.setColorTable(band.colorTable());
    }
    // Pixels are copied as whole bytes, depth / 8 to a pixel.
    const int bytes = band.depth() / 8;
    for (int y = 0; y < m_thinning.kept.height(); ++y) {
        // m_next is the source row of the band's first row. Kept rows that fall before the band
        // are skipped, and the loop stops at the first row past it, so bands must arrive in order.
        const int row = m_thinning.sourceY(y) - m_next;
        if (row < 0)
            continue;
        if (row >= band.height())
            break;
        const uchar* in = band.constScanLine(row);
        uchar* out = m_kept.scanLine(y);
        for (int x = 0; x < m_thinning.kept.width(); ++x)
            std::copy_n(in + qsizetype(m_thinning.sourceX(x)) * bytes, bytes, out + x * bytes);
    }
    m_next += band.height();
}

HeldRaster::HeldRaster(std::unique_ptr<HeldFile> file, QSize size, QImage kept, Reader reader)
    : m_file(std::move(file)), m_size(size), m_kept(std::move(kept)), m_reader(std::move(reader))
{
}

HeldRaster::~HeldRaster() = default;

QImage HeldRaster::covering(QSize cover) const
{
    // The wanted size is clamped to the picture. When the kept copy already reaches it, no file
    // read is needed.
    const QSize wanted = cover.boundedTo(m_size);
    if (m_kept.width() >= wanted.width() && m_kept.height() >= wanted.height())
        return m_kept;
    try {
        return full();
    } catch (const Error&) {
        // A failed full read, such as a changed file or lack of memory, falls back to the smaller
        // kept copy.
        return m_kept;
    }
}

std::unique_ptr<RasterRows> HeldRaster::rows() const
{
    // shared_from_this requires the HeldRaster to be owned by a shared_ptr.
    return std::make_unique<KeepingRows>(shared_from_this(), m_reader(*m_file));
}

QImage HeldRaster::full() const
{
    const std::unique_ptr<RasterRows> rows = m_reader(*m_file);
    QImage image;
    for (int y = 0; y < m_size.height();) {
        // Bands of up to 64 rows are requested until the height is filled. A null band before that
        // means the file ends early.
        const QImage band = rows->next(kBandRows);
        if (band.isNull())
            throw Error(
                QStringLiteral("The picture \"%1\" ends before its last row.").arg(m_file->path()));
        if (image.isNull()) {
            image = QImage(m_size, band.format());
            if (image.isNull())
                throw Error(QStringLiteral("There is not enough memory for a picture of %1 x %2 "
                                           "pixels.")
                                .arg(m_size.width())
                                .arg(m_size.height()));
            image.setColorTable(band.colorTable());
        }
        for (int i = 0; i < band.height(); ++i)
            std::copy_n(band.constScanLine(i), image.bytesPerLine(), image.scanLine(y + i));
        y += band.height();
    }
    return image;
}

} // namespace tessaroo
