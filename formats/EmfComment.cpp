// SPDX-License-Identifier: GPL-3.0-or-later
// The EMF+ records an EMF's comments hold, as far as the plain records cannot draw them.
#include "formats/EmfDrawing.h"

#include <QPainter>

namespace tessaroo {

// A comment may hold EMF+ records, which a file that is also plain EMF ("dual") writes before
// the plain records drawing the same thing. LibreOffice writes its transparency only there: a
// fill of a solid colour with alpha (EmfPlusFillPolygon), in reference-device pixels while
// no EMF+ transform or clip is set. Those are drawn; any other EMF+ drawing is left to the
// plain records, and once the file sets an EMF+ transform, clip or container, all of it is.
void EmfDrawing::comment(const EmfRecord& r)
{
    constexpr quint32 kEmfPlus = 0x2B464D45; // "EMF+"
    const qint64 length = r.u32(8);
    if (length < 4 || r.u32(12) != kEmfPlus)
        return;
    m_plusDrew = false;
    const qint64 end = std::min<qint64>(16 + length - 4, qint64(r.size()));
    for (qint64 at = 16; at + 12 <= end;) {
        const quint16 type = r.u16(at), flags = r.u16(at + 2);
        const qint64 size = r.u32(at + 4), dataSize = r.u32(at + 8);
        if (size < 12 || dataSize > size - 12 || at + size > end)
            return;
        const qint64 data = at + 12;
        if (type >= 0x4025 && type <= 0x4035 && type != 0x4031) {
            m_plusPlayable = false; // containers, saved states, transforms, clips
        } else if (type == 0x400C && m_plusPlayable && (flags & 0x8000) && !(flags & 0x0800) &&
                   dataSize >= 8) {
            const QRgb argb = r.u32(data);
            const qint64 count = r.u32(data + 4);
            const qint64 step = flags & 0x4000 ? 4 : 8;
            if (count >= 3 && count * step <= dataSize - 8) {
                QPolygonF points;
                for (qint64 i = 0; i < count; ++i) {
                    const qint64 p = data + 8 + i * step;
                    points << (step == 4 ? QPointF(r.i16(p), r.i16(p + 2))
                                         : QPointF(r.f32(p), r.f32(p + 4)));
                }
                QPainterPath path;
                path.addPolygon(m_deviceToPicture.map(points));
                path.closeSubpath();
                applyClip();
                m_ops.draw(kRopCopyPen, path, Qt::NoBrush,
                           QColor(qRed(argb), qGreen(argb), qBlue(argb), qAlpha(argb)), Qt::NoPen);
                m_plusDrew = true;
            }
        }
        at += size;
    }
}

} // namespace tessaroo
