// SPDX-License-Identifier: GPL-3.0-or-later
// Where a Windows metafile's logical units land in the picture, as Windows shows the file.
#pragma once

#include "formats/WmfRecords.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

namespace tessaroo {

struct WmfMapping
{
    QSize size;    // the picture, in pixels at 96 dots per inch
    double kx = 1; // picture pixels per logical unit; an axis may run backwards
    double ky = 1;
    QPointF origin; // the point, in logical units from the window origin, at the top left
};

// drawn: what the drawing covers, in logical units from the window origin. Throws Error when
// the file gives no usable size.
WmfMapping mapWmf(const WmfLayout& layout, const QRectF& drawn);

} // namespace tessaroo
