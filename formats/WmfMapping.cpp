// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile's size and mapping from its header and mapping records. A placeable file
// is its header's box at the header's units an inch, and its window (the box itself unless the
// file sets an extent) is stretched over that box whatever the mapping mode: Inkscape writes
// MM_ANISOTROPIC with a window extent and no viewport. Without that header, fixed mapping
// modes give the unit's size, an anisotropic window with a viewport extent is stretched over
// the viewport, and otherwise what the drawing covers is the picture.
#include "formats/WmfMapping.h"

#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <cmath>

namespace tessaroo {

namespace {

Error notWmf()
{
    return Error(QStringLiteral("The file is not a readable WMF picture."));
}

enum { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

} // namespace

WmfMapping mapWmf(const WmfLayout& layout, const QRectF& drawn)
{
    WmfMapping m;
    if (layout.placeable) {
        if (layout.unitsPerInch <= 0)
            throw notWmf();
        const double width = layout.frame.width() * 96.0 / layout.unitsPerInch;
        const double height = layout.frame.height() * 96.0 / layout.unitsPerInch;
        const QPoint window = layout.windowExtent.x() && layout.windowExtent.y()
                                  ? layout.windowExtent
                                  : QPoint(layout.frame.width(), layout.frame.height());
        m.kx = width / window.x();
        m.ky = height / window.y();
        m.size = QSize(qRound(width), qRound(height));
        return m;
    }
    const QPoint window = layout.windowExtent, viewport = layout.viewportExtent;
    const bool scaled = layout.mapMode == Isotropic || layout.mapMode == Anisotropic;
    if (scaled && window.x() && window.y() && viewport.x() && viewport.y()) {
        m.kx = double(viewport.x()) / window.x();
        m.ky = double(viewport.y()) / window.y();
        if (layout.mapMode == Isotropic) {
            const double k = std::min(std::abs(m.kx), std::abs(m.ky));
            m.kx = std::copysign(k, m.kx);
            m.ky = std::copysign(k, m.ky);
        }
        m.size = QSize(qMax(1, qRound(std::abs(window.x() * m.kx))),
                       qMax(1, qRound(std::abs(window.y() * m.ky))));
        return m;
    }
    if (scaled && window.x() && window.y()) {
        // No device size given: a unit a pixel, the window being the picture.
        m.kx = window.x() < 0 ? -1 : 1;
        m.ky = window.y() < 0 ? -1 : 1;
        m.size = QSize(std::abs(window.x()), std::abs(window.y()));
        return m;
    }
    static const double pixelsPerUnit[] = {1, 96 / 254.0, 96 / 2540.0, 0.96, 0.096, 96 / 1440.0};
    const bool fixed = layout.mapMode >= LoMetric && layout.mapMode <= Twips;
    const double k = fixed ? pixelsPerUnit[layout.mapMode - 1] : 1.0;
    m.kx = k;
    m.ky = fixed ? -k : k; // these modes count y upwards
    const double spanX = drawn.width() * k, spanY = drawn.height() * k;
    if (!(spanX > 0) || !(spanY > 0) || !std::isfinite(spanX) || !std::isfinite(spanY) ||
        spanX > kMaxPictureSide || spanY > kMaxPictureSide)
        throw notWmf();
    m.origin = QPointF(drawn.left(), fixed ? drawn.bottom() : drawn.top());
    m.size = QSize(qMax(1, qRound(spanX)), qMax(1, qRound(spanY)));
    return m;
}

} // namespace tessaroo
