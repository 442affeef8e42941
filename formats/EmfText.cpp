// SPDX-License-Identifier: GPL-3.0-or-later
// EMF text records drawn as glyph outlines: the selected font at its height in logical units,
// each character at the advance the file gives, aligned and turned as Windows places them.
#include "formats/EmfDrawing.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

namespace tessaroo {

namespace {

// Bits of the options word read from byte 52.
constexpr quint32 kOpaque = 0x2, kClipped = 0x4, kNoRect = 0x100, kPairedDx = 0x2000;
// kCentre and kBaseline span more than one bit, so they are compared whole. An alignment with only
// kRight set is not centred.
constexpr quint32 kUpdateCp = 1, kRight = 2, kCentre = 6, kBottom = 8, kBaseline = 24;

} // namespace

void EmfDrawing::text(const EmfRecord& r, bool wide)
{
    m_ops.flush();
    // Any pending operations are flushed first. Nothing is drawn when m_plusDrew is set, or when
    // no QGuiApplication exists, since QFont needs one.
    if (m_plusDrew || !QGuiApplication::instance())
        return;
    const quint32 count = r.u32(44), stringAt = r.u32(48), options = r.u32(52);
    const bool hasRect = !(options & kNoRect);
    const QRectF rect(QPointF(r.i32(56), r.i32(60)), QPointF(r.i32(64), r.i32(68)));
    const quint32 dxAt = r.u32(hasRect ? 72 : 56);
    // A string that is empty, longer than 100,000 characters, or not wholly inside the record
    // draws nothing.
    if (count == 0 || count > 100000 || !r.has(stringAt, count * (wide ? 2 : 1)))
        return;
    QString string;
    for (quint32 i = 0; i < count; ++i)
        string += wide ? QChar(r.u16(stringAt + 2 * qint64(i))) : QChar(r.bytes()[stringAt + i]);
    std::vector<double> advances;
    // With kPairedDx each entry takes 8 bytes, of which only the first 4 are read as the advance.
    const qint64 step = options & kPairedDx ? 8 : 4;
    // Advances from the file are used only when every one of them lies in the record. Otherwise
    // the font's own advances are used below.
    if (dxAt && r.has(dxAt, count * step)) {
        for (quint32 i = 0; i < count; ++i)
            advances.push_back(r.i32(dxAt + i * step));
    }

    const QTransform t = toPicture();
    applyClip();
    m_painter.save();
    if (hasRect && (options & kClipped)) {
        QPainterPath box;
        box.addPolygon(t.map(QPolygonF(rect.normalized())));
        m_painter.setClipPath(box, Qt::IntersectClip);
    }
    if (hasRect && (options & kOpaque)) {
        QPainterPath box;
        box.addPolygon(t.map(QPolygonF(rect.normalized())));
        m_painter.fillPath(box, m_dc.bkColor);
    }

    // Glyphs are laid out at a fixed size, then scaled to the font's height in logical units.
    constexpr double kLayoutSize = 100;
    const EmfFont& f = m_dc.font;
    QFont font(f.face.isEmpty() ? QStringLiteral("DejaVu Sans") : f.face);
    font.setPixelSize(int(kLayoutSize));
    font.setWeight(QFont::Weight(qBound(1, f.weight ? f.weight : 400, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    const QFontMetricsF metrics(font);
    // A negative height is the em size itself, and 0 gives 12. A positive height is the full cell,
    // so with ascent plus descent of 120 at layout size, a height of 24 gives an em of 20.
    double em = 12;
    if (f.height < 0)
        em = -f.height;
    else if (f.height > 0)
        em = f.height * kLayoutSize / (metrics.ascent() + metrics.descent());
    const double k = em / kLayoutSize; // logical units per layout unit

    QPainterPath glyphs;
    double width = 0; // in logical units
    if (advances.size() == count) {
        for (quint32 i = 0; i < count; ++i) {
            // Each character is placed at the running advance, divided by k to turn it back into
            // layout units.
            glyphs.addText(QPointF(width / k, 0), font, QString(string[qsizetype(i)]));
            width += advances[i];
        }
    } else {
        glyphs.addText(QPointF(0, 0), font, string);
        width = metrics.horizontalAdvance(string) * k;
    }

    const quint32 align = m_dc.textAlign;
    QPointF at = align & kUpdateCp ? m_dc.position : QPointF(r.i32(36), r.i32(40));
    double dx = 0, dy = 0;
    if ((align & kCentre) == kCentre)
        dx = -width / 2;
    else if (align & kRight)
        dx = -width;
    if ((align & kBaseline) == kBaseline)
        dy = 0;
    else if (align & kBottom)
        dy = -metrics.descent() * k;
    else
        dy = metrics.ascent() * k;
    // A mapping that turns y upwards would mirror the glyphs: Windows keeps them upright.
    const double up = t.determinant() < 0 ? -1 : 1;
    QTransform place;
    place.scale(k, k * up);
    place.translate(dx / k, dy / k);
    // Escapement is in tenths of a degree, counterclockwise on the page. It is negated for Qt's
    // rotation, which turns clockwise with y down, and flipped again when the mapping mirrors.
    place *= QTransform().rotate(-f.escapement / 10.0 * up);
    place *= QTransform::fromTranslate(at.x(), at.y());
    const QTransform toPage = place * t;

    // An opaque background fills the text cell, unless the rectangle option has already filled it.
    if (m_dc.bkOpaque && !(options & kOpaque)) {
        const QRectF cell(0, -metrics.ascent(), width / k, metrics.ascent() + metrics.descent());
        QPainterPath box;
        box.addPolygon(toPage.map(QPolygonF(cell)));
        m_painter.fillPath(box, m_dc.bkColor);
    }
    m_painter.fillPath(toPage.map(glyphs), m_dc.textColor);
    m_painter.restore();
    if (align & kUpdateCp)
        m_dc.position = at + QTransform().rotate(-f.escapement / 10.0).map(QPointF(width, 0));
}

} // namespace tessaroo
