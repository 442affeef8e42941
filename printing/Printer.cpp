// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap output to a page canvas.
#include "platform/Printer.h"

#include "platform/Error.h"

#include <QImage>

namespace tessaroo {

void StretchDIBits(PageCanvas& canvas, int destX, int destY, int destWidth, int destHeight,
                   int srcX, int srcY, int srcWidth, int srcHeight, const QImage& bits)
{
    if (bits.isNull())
        throw Error(QStringLiteral("Bitmap image is not valid"));
    const QRect source(srcX, srcY, srcWidth, srcHeight);
    if (source.isEmpty())
        return;
    const QRect dest(destX, destY, destWidth, destHeight);
    // Only a part of the bitmap: that part alone goes to the printer.
    canvas.stretchDIBits(dest, source == bits.rect() ? bits : bits.copy(source));
}

} // namespace tessaroo
