// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap output to a page canvas.
#include "printing/Printer.h"

#include "formats/Error.h"
#include "formats/Picture.h"

#include <QImage>

namespace tessaroo {

void drawBitmap(PageCanvas& canvas, const QRect& dest, const QRect& source, const QImage& bits)
{
    if (bits.isNull())
        throw Error(QStringLiteral("Bitmap image is not valid"));
    if (source.isEmpty())
        return;
    // Only a part of the bitmap: that part alone goes to the printer.
    canvas.drawImage(dest, source == bits.rect() ? bits : bits.copy(source));
}

void PageCanvas::drawRaster(const QRect& dest, const Picture& picture)
{
    const QImage bits = picture.image();
    drawBitmap(*this, dest, bits.rect(), bits);
}

} // namespace tessaroo
