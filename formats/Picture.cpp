// SPDX-License-Identifier: GPL-3.0-or-later
// A slot's picture: drawing and scaling of raster and vector pictures.
#include "formats/Picture.h"

#include <QPainter>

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

QSize Picture::size() const
{
    if (m_vector)
        return m_vector->size();
    return m_image.size();
}

void Picture::draw(QPainter& painter, const QRectF& target) const
{
    if (m_vector)
        m_vector->render(painter, target);
    else if (!m_image.isNull())
        painter.drawImage(target, m_image);
}

QImage Picture::rendered(QSize size) const
{
    if (isEmpty() || size.isEmpty())
        return {};
    if (!m_image.isNull())
        return m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    m_vector->render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

} // namespace tessaroo
