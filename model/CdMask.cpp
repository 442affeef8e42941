// SPDX-License-Identifier: GPL-3.0-or-later
// The CD mask and the overlay that cuts a picture to the shape of a CD.
#include "model/CdMask.h"

#include <memory>
#include <vector>

namespace tessaroo {

namespace {

constexpr int kMaskSize = 450;
constexpr uchar kBlack = 0;
constexpr uchar kWhite = 1;

bool isWhite(const QImage& mask, int x, int y)
{
    if (mask.format() == QImage::Format_Indexed8)
        return qGray(mask.color(mask.constScanLine(y)[x])) >= 128;
    return qGray(mask.pixel(x, y)) >= 128;
}

} // namespace

QImage cdMask()
{
    QImage mask(kMaskSize, kMaskSize, QImage::Format_Indexed8);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The disc is measured from the square's true centre (224.5 in pixel indices) so that it
    // touches every edge; the hole is centred on pixel 225, which puts pixels 165 to 285 of the
    // middle row and column inside it.
    constexpr double discCentre = (kMaskSize - 1) / 2.0;
    constexpr double discRadius = kMaskSize / 2.0;
    constexpr int holeCentre = kMaskSize / 2;
    constexpr double holeRadius = 60.5;
    for (int y = 0; y < kMaskSize; ++y) {
        uchar* row = mask.scanLine(y);
        for (int x = 0; x < kMaskSize; ++x) {
            const double dx = x - discCentre, dy = y - discCentre;
            const double hx = x - holeCentre, hy = y - holeCentre;
            const bool inDisc = dx * dx + dy * dy <= discRadius * discRadius;
            const bool inHole = hx * hx + hy * hy <= holeRadius * holeRadius;
            row[x] = inDisc && !inHole ? kBlack : kWhite;
        }
    }
    return mask;
}

namespace {

// The mask's colours, read once, and how it lies over the rows of a picture.
class MaskTable
{
public:
    explicit MaskTable(const QImage& mask) : m_width(mask.width()), m_height(mask.height())
    {
        m_white.resize(size_t(m_width) * size_t(m_height));
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                m_white[size_t(y) * size_t(m_width) + size_t(x)] = isWhite(mask, x, y);
    }

    // Whitens rows [0, rows.height()) of a 32-bit picture, which are rows firstRow on of one
    // pictureHeight high, as the mask stretched over the whole picture says.
    void apply(QImage& rows, int firstRow, int pictureHeight) const
    {
        const int width = rows.width();
        if (width == 0 || m_width == 0 || m_height == 0)
            return;
        // Source pixel of each destination column and row, as a stretch to the nearest pixel.
        std::vector<int> sourceX(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
            sourceX[size_t(x)] = int(qint64(x) * m_width / width);
        for (int y = 0; y < rows.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(rows.scanLine(y));
            const qint64 maskY = qint64(firstRow + y) * m_height / pictureHeight;
            const size_t maskRow = size_t(maskY) * size_t(m_width);
            for (int x = 0; x < width; ++x)
                if (m_white[maskRow + size_t(sourceX[size_t(x)])])
                    row[x] = qRgb(255, 255, 255);
        }
    }

private:
    int m_width, m_height;
    std::vector<bool> m_white;
};

QImage asRgb32(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
}

// The rows of the picture under the mask, a band at a time.
class MaskedRows final : public RasterRows
{
public:
    MaskedRows(std::unique_ptr<RasterRows> rows, std::shared_ptr<const MaskTable> mask, int height)
        : m_rows(std::move(rows)), m_mask(std::move(mask)), m_height(height)
    {
    }

    QImage next(int maxRows) override
    {
        QImage band = asRgb32(m_rows->next(maxRows));
        if (band.isNull())
            return band;
        m_mask->apply(band, m_next, m_height);
        m_next += band.height();
        return band;
    }

private:
    std::unique_ptr<RasterRows> m_rows;
    std::shared_ptr<const MaskTable> m_mask;
    int m_height;
    int m_next = 0;
};

class MaskedRaster final : public ScaledRaster
{
public:
    MaskedRaster(Picture picture, const QImage& mask)
        : m_picture(std::move(picture)), m_mask(std::make_shared<MaskTable>(mask))
    {
    }

    QSize size() const override { return m_picture.size(); }

    // The picture's own copy at the size covered, the mask laid over it at that size.
    QImage covering(QSize cover) const override
    {
        const QSize size = cover.boundedTo(m_picture.size()).expandedTo({1, 1});
        QImage copy = asRgb32(m_picture.rendered(size));
        m_mask->apply(copy, 0, copy.height());
        return copy;
    }

    std::unique_ptr<RasterRows> rows() const override
    {
        return std::make_unique<MaskedRows>(m_picture.rows(), m_mask, m_picture.size().height());
    }

    QImage full() const override
    {
        QImage out = asRgb32(m_picture.image());
        m_mask->apply(out, 0, out.height());
        return out;
    }

private:
    Picture m_picture;
    std::shared_ptr<const MaskTable> m_mask;
};

} // namespace

QImage withCdMask(const QImage& picture, const QImage& mask)
{
    QImage out = asRgb32(picture);
    if (out.width() == 0 || out.height() == 0 || mask.isNull())
        return out;
    MaskTable(mask).apply(out, 0, out.height());
    return out;
}

Picture withCdMask(const Picture& picture, const QImage& mask)
{
    if (!picture.isRaster() || mask.isNull())
        return picture;
    return Picture::fromScaled(std::make_shared<MaskedRaster>(picture, mask), picture.kind());
}

} // namespace tessaroo
