// SPDX-License-Identifier: GPL-3.0-or-later
// The device context of an EMF being played: mapping, world transform, our own copies of the
// selected pen, brush and font, the path being built and the clipping, and the drawing of
// shapes, text and bitmaps with them in picture pixels.
#pragma once

#include "formats/EmfPlayer.h"
#include "formats/MetafileRasterOps.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <map>
#include <variant>
#include <vector>

class QPainter;

namespace tessaroo {

// One record's fields, read little-endian at offsets from its start; a field beyond the
// record reads as 0.
class EmfRecord
{
public:
    EmfRecord(const QByteArray& data, qsizetype at)
        : m_p(reinterpret_cast<const uchar*>(data.constData()) + at), m_limit(data.size() - at)
    {
        if (m_limit >= 8)
            m_limit = std::min<qint64>(m_limit, qFromLittleEndian<quint32>(m_p + 4));
    }
    quint32 type() const { return u32(0); }
    quint64 size() const { return u32(4); }
    const uchar* bytes() const { return m_p; }
    bool has(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at + length <= m_limit;
    }
    quint32 u32(qint64 at) const { return has(at, 4) ? qFromLittleEndian<quint32>(m_p + at) : 0; }
    qint32 i32(qint64 at) const { return qint32(u32(at)); }
    quint16 u16(qint64 at) const { return has(at, 2) ? qFromLittleEndian<quint16>(m_p + at) : 0; }
    qint16 i16(qint64 at) const { return qint16(u16(at)); }
    float f32(qint64 at) const
    {
        const quint32 bits = u32(at);
        float value;
        std::memcpy(&value, &bits, 4);
        return std::isfinite(value) ? value : 0.0f;
    }
    QColor color(qint64 at) const
    {
        return has(at, 3) ? QColor(m_p[at], m_p[at + 1], m_p[at + 2]) : QColor(Qt::black);
    }

private:
    const uchar* m_p;
    qint64 m_limit;
};

struct EmfPen
{
    bool none = false;
    QColor color = Qt::black;
    double width = 0; // in logical units; 0 is one device pixel
    int style = 0;    // PS_SOLID, PS_DASH...
    bool geometric = false;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    QList<qreal> userDashes;
};

struct EmfBrush
{
    bool none = false;
    QColor color = Qt::white;
    int hatch = -1;
    QImage pattern;
    QImage mono; // a monochrome pattern: its 0 bits take the text colour, its 1 bits the background
    // The pattern in the colours it was last drawn with, made again only when they change.
    mutable QImage tile;
    mutable QRgb tileColours[2] = {0, 0};
};

struct EmfFont
{
    QString face;
    double height = 0; // lfHeight: below 0 the em, above 0 the cell, in logical units
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
};

struct EmfDc
{
    int mapMode = 1;
    QPointF windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    QTransform world;
    EmfPen pen;
    EmfBrush brush;
    EmfFont font;
    bool bkOpaque = true, winding = false;
    quint32 textAlign = 0;
    QColor textColor = Qt::black, bkColor = Qt::white;
    double miterLimit = 10;
    int rop2 = kRopCopyPen;
    bool clipped = false;
    QPainterPath clip; // in picture pixels
    quint64 clipSerial = 0; // which clip: one put back unchanged is not set again
    QPointF position;  // in logical units
};

class EmfDrawing
{
public:
    EmfDrawing(QPainter& painter, const EmfHeader& header, QSizeF size);

    EmfDc& dc() { return m_dc; }
    void setMapping(quint32 which, QPointF value);
    void setWorld(const QTransform& xform, quint32 mode);
    void save();
    void restore(qint32 which);

    void create(const EmfRecord& r);
    void select(quint32 handle);
    void remove(quint32 handle);

    void moveTo(QPointF to);
    void lineTo(const QPolygonF& points);
    void bezier(const QPolygonF& points, bool fromCurrent);
    void poly(const QPolygonF& points, bool closed);
    void polyPoly(const std::vector<QPolygonF>& parts, bool closed);
    void shape(const QPainterPath& logical, bool closed);

    void beginPath();
    void endPath() { m_inPath = false; }
    void closeFigure() { m_path.closeSubpath(); }
    void abortPath();
    void drawPath(bool fill, bool stroke);

    void clipRect(const QRectF& logical, bool intersect);
    void clipPath(quint32 mode);
    void clipRegion(const EmfRecord& r);

    void bitmap(const EmfRecord& r);
    void text(const EmfRecord& r, bool wide);
    void comment(const EmfRecord& r);

private:
    QTransform toPicture() const;
    QPen qpen() const;
    QBrush qbrush() const;
    void paint(QPainterPath path, bool fill, bool stroke);
    void combineClip(const QPainterPath& path, quint32 mode);
    void applyClip();

    using Object = std::variant<EmfPen, EmfBrush, EmfFont>;
    QPainter& m_painter;
    MetafileRasterOps m_ops{m_painter};
    QTransform m_deviceToPicture;
    double m_devicePixel = 1; // one reference-device pixel in picture pixels
    QSizeF m_size;
    QSizeF m_pixelsPerMm;
    EmfDc m_dc;
    std::vector<EmfDc> m_saved;
    std::map<quint32, Object> m_objects;
    QPainterPath m_path; // in picture pixels
    bool m_inPath = false;
    bool m_clipDirty = true;
    quint64 m_clipSerials = 0;
    // EMF+ records in comments: while they keep the default transform and clip, their solid
    // fills are drawn and the plain records after each, drawing the same, are left out.
    bool m_plusPlayable = true;
    bool m_plusDrew = false;
};

} // namespace tessaroo
