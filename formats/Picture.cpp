// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's picture: drawing and scaling of raster, scaled raster and vector pictures.
#include "formats/Picture.h"

#include <QPainter>
#include <cmath>

namespace tessaroo {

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
        return m_scaled->covering(m_scaled->size());
    return m_image;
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
    if (!m_image.isNull()) {
        // Smooth scaling reads every source pixel: a 24-megapixel picture made small is first
        // thinned out to twice the size, which keeps the result smooth at a fraction of the
        // time.
        if (m_image.width() >= 4 * size.width() && m_image.height() >= 4 * size.height())
            return m_image.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    m_vector->render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

} // namespace tessaroo
