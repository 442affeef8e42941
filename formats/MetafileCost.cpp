// SPDX-License-Identifier: GPL-3.0-or-later
// A paint device that only adds up the rows the edges of each drawn outline cross.
#include "formats/MetafileCost.h"

#include "formats/Error.h"
#include "formats/Picture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tessaroo {

namespace {

// A paint engine that draws nothing: it only adds up, in device rows, the vertical extent of each
// outline a painter hands it.
class CostEngine : public QPaintEngine
{
public:
    CostEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the transform and whether the pen strokes are read; every other state change is
    // ignored.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_stroked = state.pen().style() != Qt::NoPen;
    }
    // Mapped through the painter's transform, so rows are counted at the size the picture is
    // shown.
    void drawPath(const QPainterPath& path) override { add(m_transform.map(path)); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }
    // A pixmap or an image counts one row, whatever its size.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { m_rows += 1; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        m_rows += 1;
    }

    double rows() const { return m_rows; }

private:
    void add(const QPainterPath& path)
    {
        double rows = 0;
        for (int i = 1; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo())
                continue;
            // Each element after a move, curve control points included, counts its vertical
            // distance from the element before plus 1: a line from y 10 to y 40 adds 31.
            rows += std::abs(e.y - path.elementAt(i - 1).y) + 1;
        }
        // A stroked outline counts three times its rows, so that line adds 93 when the pen draws.
        m_rows += m_stroked ? 3 * rows : rows;
    }

    QTransform m_transform;
    bool m_stroked = true;
    double m_rows = 0;
};

class CostDevice : public QPaintDevice
{
public:
    explicit CostDevice(QSize size) : m_size(size) {}
    // paintEngine() is const, hence the mutable engine it hands out.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    double rows() const { return m_engine.rows(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            // Any other metric gets the width in millimetres at 96 dpi (254/960 per pixel), at
            // least 1.
            return std::max(1, m_size.width() * 254 / 960);
        }
    }

private:
    QSize m_size;
    mutable CostEngine m_engine;
};

} // namespace

void checkDrawingCost(const VectorPicture& picture)
{
    const QSize size = picture.size();
    if (size.isEmpty())
        return;
    // The picture is scaled so its longer side becomes kMetafileShownSide; the other side is
    // rounded up and kept at least 1.
    const double scale = double(kMetafileShownSide) / std::max(size.width(), size.height());
    const QSize shown(std::max(1, int(std::ceil(size.width() * scale))),
                      std::max(1, int(std::ceil(size.height() * scale))));
    CostDevice device(shown);
    {
        QPainter painter(&device);
        picture.render(painter, QRectF(QPointF(0, 0), QSizeF(shown)));
    }
    // Throws Error when the rows exceed kMaxMetafileEdgeRows; an empty picture returns above
    // without any count.
    if (device.rows() > kMaxMetafileEdgeRows)
        throw Error(QStringLiteral("The metafile's outlines are too complex to draw in a "
                                   "reasonable time: no drawing needs so many crossing edges."));
}

} // namespace tessaroo
