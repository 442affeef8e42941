// SPDX-License-Identifier: GPL-3.0-or-later
// Fills and strokes of a metafile with their raster operations, and the XOR mask trick.
#include "formats/MetafileRasterOps.h"

#include <QPainter>

namespace tessaroo {

namespace {

// The composition modes that do what a binary raster operation does with the pen's colour
// (P) and the page (D); R2_BLACK and R2_WHITE paint their colour instead.
QPainter::CompositionMode modeOf(int rop2)
{
    switch (rop2) {
    case 2: // R2_NOTMERGEPEN: not (P or D)
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3: // R2_MASKNOTPEN: not P and D
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4: // R2_NOTCOPYPEN
        return QPainter::RasterOp_NotSource;
    case 5: // R2_MASKPENNOT: P and not D
        return QPainter::RasterOp_SourceAndNotDestination;
    case kRopNot:
        return QPainter::RasterOp_NotDestination;
    case kRopXorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case 8: // R2_NOTMASKPEN: not (P and D)
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9: // R2_MASKPEN
        return QPainter::RasterOp_SourceAndDestination;
    case 10: // R2_NOTXORPEN
        return QPainter::RasterOp_NotSourceXorDestination;
    case 12: // R2_MERGENOTPEN: not P or D
        return QPainter::RasterOp_NotSourceOrDestination;
    case 14: // R2_MERGEPENNOT: P or not D
        return QPainter::RasterOp_SourceOrNotDestination;
    case 15: // R2_MERGEPEN
        return QPainter::RasterOp_SourceOrDestination;
    default: // R2_COPYPEN, and values Windows does not know
        return QPainter::CompositionMode_SourceOver;
    }
}

bool isBlackFill(const QBrush& brush)
{
    return brush.style() == Qt::SolidPattern && (brush.color().rgb() & 0xFFFFFF) == 0;
}

} // namespace

MetafileRasterOps::Op MetafileRasterOps::opOf(int rop2, const QPainterPath& path,
                                              const QBrush& background, const QBrush& fill,
                                              const QPen& pen)
{
    const bool clipped = m_painter.hasClipping();
    if (clipped) {
        if (const QPainterPath clip = m_painter.clipPath(); clip != m_lastClip)
            m_lastClip = clip;
    }
    return Op{rop2, path, background, fill, pen, clipped, clipped ? m_lastClip : QPainterPath()};
}

void MetafileRasterOps::draw(int rop2, const QPainterPath& path, const QBrush& background,
                             const QBrush& fill, const QPen& pen)
{
    if (rop2 == kRopXorPen) {
        if (m_first.size() + m_second.size() >= kMaxHeld)
            flush();
        Op op = opOf(rop2, path, background, fill, pen);
        switch (m_stage) {
        case Stage::None:
        case Stage::First:
            m_stage = Stage::First;
            m_first.push_back(std::move(op));
            return;
        case Stage::Mask:
        case Stage::Second: {
            m_stage = Stage::Second;
            m_second.push_back(std::move(op));
            const size_t at = m_second.size() - 1;
            if (at >= m_first.size() || !(m_second[at] == m_first[at])) {
                flush();
                return;
            }
            if (m_second.size() == m_first.size()) {
                paintMasked();
                reset();
            }
            return;
        }
        }
    }
    if (m_stage == Stage::First && rop2 == kRopCopyPen && isBlackFill(fill) &&
        background.style() == Qt::NoBrush) {
        m_mask = opOf(rop2, path, background, fill, pen);
        m_stage = Stage::Mask;
        return;
    }
    flush();
    paint(Op{rop2, path, background, fill, pen, false, {}});
}

void MetafileRasterOps::flush()
{
    if (m_stage == Stage::None)
        return;
    for (const Op& op : m_first)
        paintUnder(op);
    if (m_stage != Stage::First)
        paintUnder(m_mask);
    for (const Op& op : m_second)
        paintUnder(op);
    reset();
}

void MetafileRasterOps::reset()
{
    m_stage = Stage::None;
    m_first.clear();
    m_second.clear();
    m_mask = Op{};
    m_lastClip = QPainterPath();
}

// A held op, drawn with the raster operation and the clip it came with.
void MetafileRasterOps::paintUnder(const Op& op)
{
    m_painter.save();
    if (op.clipped)
        m_painter.setClipPath(op.clip);
    else
        m_painter.setClipping(false);
    paint(op);
    m_painter.restore();
}

// The first steps of the mask trick drawn plainly, each with its clip and within the mask (as
// far as the mask itself was drawn within its own clip).
void MetafileRasterOps::paintMasked()
{
    m_painter.save();
    const Op* clipOf = nullptr;
    for (const Op& op : m_first) {
        if (!clipOf || op.clipped != clipOf->clipped || op.clip != clipOf->clip) {
            if (op.clipped)
                m_painter.setClipPath(op.clip);
            else
                m_painter.setClipping(false);
            m_painter.setClipPath(m_mask.path, Qt::IntersectClip);
            if (m_mask.clipped)
                m_painter.setClipPath(m_mask.clip, Qt::IntersectClip);
            clipOf = &op;
        }
        Op plain = op;
        plain.rop2 = kRopCopyPen;
        paint(plain);
    }
    m_painter.restore();
}

void MetafileRasterOps::paint(const Op& op)
{
    if (op.rop2 == kRopNop)
        return;
    QBrush background = op.background, fill = op.fill;
    QPen pen = op.pen;
    if (op.rop2 == kRopBlack || op.rop2 == kRopWhite) {
        const QColor colour = op.rop2 == kRopBlack ? Qt::black : Qt::white;
        background = Qt::NoBrush;
        if (fill.style() != Qt::NoBrush)
            fill = QBrush(colour);
        if (pen.style() != Qt::NoPen)
            pen.setBrush(colour);
    }
    const QPainter::CompositionMode mode = modeOf(op.rop2);
    const bool composed = mode != QPainter::CompositionMode_SourceOver;
    if (composed) {
        // Blended edges would apply the operation twice to some pixels.
        m_painter.save();
        m_painter.setCompositionMode(mode);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (background.style() != Qt::NoBrush || fill.style() != Qt::NoBrush) {
        if (background.style() != Qt::NoBrush)
            m_painter.fillPath(op.path, background);
        if (fill.style() != Qt::NoBrush)
            m_painter.fillPath(op.path, fill);
    }
    if (pen.style() != Qt::NoPen)
        m_painter.strokePath(op.path, pen);
    if (composed)
        m_painter.restore();
}

} // namespace tessaroo
