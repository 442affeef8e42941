// SPDX-License-Identifier: GPL-3.0-or-later
// A metafile's records played into a target rectangle of the caller's painter.
#include "formats/MetafilePicture.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaroo {

// The painter's state is saved twice: the outer save keeps the caller's own, the inner one the
// caller's clip with the picture's mapping, to which every change of the file's clip returns.
void MetafilePicture::render(QPainter& painter, const QRectF& target) const
{
    if (m_size.isEmpty() || target.width() == 0 || target.height() == 0)
        return;
    painter.save();
    // Drawn as Windows draws a metafile, without antialiasing: the bands of a gradient share
    // their edges and would leave light seams. Set once for the whole play: a raster painter
    // with a complex clip works the clip out again whenever the hint changes.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A PDF page would store the drawing's pattern brushes and bitmaps as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setClipRect(target.normalized(), Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.save();
    play(painter);
    painter.restore();
    painter.restore();
}

void setMetafileClip(QPainter& painter, const QPainterPath* clip)
{
    painter.restore();
    painter.save();
    if (clip)
        painter.setClipPath(*clip, Qt::IntersectClip);
}

} // namespace tessaroo
