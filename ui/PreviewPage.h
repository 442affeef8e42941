// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing of a previewed page at any scale: on screen in the page preview, and at the
// printer's own resolution into an image that can be laid over the printed page.
#pragma once

#include "model/PagePreview.h"

#include <QColor>
#include <QImage>

class QPainter;

namespace tessaroo {

// The colour of a resolution that prints blurred.
inline const QColor kLowResolutionColor{200, 40, 0};

struct PreviewDrawing
{
    double scale = 1; // painter pixels per device pixel of the printer
    // Shades the unprintable margins, outlines the left-out slots with their reason and
    // writes each picture's resolution under it. Off, only what reaches the paper is drawn.
    bool annotate = true;
};

// Draws the sheet with its top-left corner at the painter's origin: the paper, then every
// item of the page at its place and size, the pictures from their screen copies.
void drawPreviewPage(QPainter& painter, const PagePreview& page, const PreviewDrawing& drawing);

// The sheet drawn into an image of its size at the scale, white paper, nothing else.
QImage renderPreviewPage(const PagePreview& page, const PreviewDrawing& drawing);

} // namespace tessaroo
