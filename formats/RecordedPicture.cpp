// SPDX-License-Identifier: GPL-3.0-or-later
// A metafile's recorded drawing, replayed into a target rectangle.
#include "formats/RecordedPicture.h"

#include <QPainter>

namespace tessaroo {

void RecordedPicture::render(QPainter& painter, const QRectF& target) const
{
    if (m_size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A PDF page would store the drawing's pattern brushes and bitmaps as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.drawPicture(0, 0, m_drawing);
    painter.restore();
}

} // namespace tessaroo
