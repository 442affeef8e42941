// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's picture: drawing and scaling of raster, scaled raster and vector pictures.
#include "formats/Picture.h"

#include <QPainter>
#include <cmath>
#include <vector>

namespace tessaroo {

namespace {

// Every n-th pixel of every n-th row, the nearest to each pixel of the given size. Reads only
// the pixels it keeps, where Qt's own fast scaling costs as much as a pass over the whole
// picture.
QImage thinnedOut(const QImage& image, QSize size)
{
    const bool direct = image.depth() == 32;
    QImage out(size, direct ? image.format() : QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    std::vector<int> columns(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = int((qint64(x) * 2 + 1) * image.width() / (qint64(size.width()) * 2));
    for (int y = 0; y < size.height(); ++y) {
        const int sourceY = int((qint64(y) * 2 + 1) * image.height() / (qint64(size.height()) * 2));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (direct) {
            const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(sourceY));
            for (int x = 0; x < size.width(); ++x)
                line[x] = source[columns[size_t(x)]];
        } else {
            for (int x = 0; x < size.width(); ++x)
                line[x] = image.pixel(columns[size_t(x)], sourceY);
        }
    }
    return out;
}

// Bands of a picture held in memory: views of its rows, nothing copied.
class ImageRows final : public RasterRows
{
public:
    explicit ImageRows(QImage image) : m_image(std::move(image)) {}

    QImage next(int maxRows) override
    {
        const int count = std::min(maxRows, m_image.height() - m_next);
        if (count <= 0)
            return {};
        QImage band(m_image.constScanLine(m_next), m_image.width(), count, m_image.bytesPerLine(),
                    m_image.format());
        band.setColorTable(m_image.colorTable());
        m_next += count;
        return band;
    }

private:
    QImage m_image;
    int m_next = 0;
};

// A smooth copy at exactly size. Smooth scaling reads every source pixel: a large picture made
// small is first thinned out to twice the size, which keeps the result smooth at a fraction of
// the time.
QImage smoothlyScaled(const QImage& image, QSize size)
{
    if (image.width() >= 4 * size.width() && image.height() >= 4 * size.height())
        return thinnedOut(image, size * 2)
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

std::unique_ptr<RasterRows> ScaledRaster::rows() const
{
    return std::make_unique<ImageRows>(full());
}

Picture Picture::fromImage(QImage image, Kind kind)
{
    Picture picture;
    if (image.isNull())
        return picture;
    picture.m_kind = kind;
    picture.m_image = std::move(image);
    return picture;
}

Picture Picture::fromVector(std::shared_ptr<const VectorPicture> vector)
{
    Picture picture;
    if (!vector)
        return picture;
    picture.m_kind = Kind::Metafile;
    picture.m_vector = std::move(vector);
    return picture;
}

Picture Picture::fromScaled(std::shared_ptr<const ScaledRaster> scaled, Kind kind)
{
    Picture picture;
    if (!scaled)
        return picture;
    picture.m_kind = kind;
    picture.m_scaled = std::move(scaled);
    return picture;
}

QSize Picture::size() const
{
    if (m_vector)
        return m_vector->size();
    if (m_scaled)
        return m_scaled->size();
    return m_image.size();
}

QImage Picture::image() const
{
    if (m_scaled)
        return m_scaled->full();
    return m_image;
}

std::unique_ptr<RasterRows> Picture::rows() const
{
    if (m_scaled)
        return m_scaled->rows();
    if (!m_image.isNull())
        return std::make_unique<ImageRows>(m_image);
    return nullptr;
}

bool Picture::isSameAs(const Picture& other) const
{
    return m_kind == other.m_kind && m_image.cacheKey() == other.m_image.cacheKey() &&
           m_scaled == other.m_scaled && m_vector == other.m_vector;
}

void Picture::draw(QPainter& painter, const QRectF& target) const
{
    if (m_vector) {
        m_vector->render(painter, target);
    } else if (m_scaled) {
        const QSizeF onDevice = painter.combinedTransform().mapRect(target).size();
        painter.drawImage(target, m_scaled->covering(QSize(int(std::ceil(onDevice.width())),
                                                           int(std::ceil(onDevice.height())))));
    } else if (!m_image.isNull()) {
        painter.drawImage(target, m_image);
    }
}

QImage Picture::rendered(QSize size) const
{
    if (isEmpty() || size.isEmpty())
        return {};
    if (m_scaled)
        return m_scaled->covering(size).scaled(size, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
    if (!m_image.isNull())
        return smoothlyScaled(m_image, size);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    m_vector->render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

} // namespace tessaroo
