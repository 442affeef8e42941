// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap output of the label print.
#include "printing/PrintBitmap.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/Printer.h"

namespace tessaroo {

void PrintBitmap(PageCanvas& Canvas, const PrintRect& Rect, const Picture& Bitmap)
{
    const PrintRect rect = Rect;
    const int left = Form1->PrintLeft;
    const int top = Form1->PrintTop;
    if (Bitmap.isRaster()) {
        // The whole picture, at its own pixels: the printer does the stretching.
        const QImage& bits = Bitmap.image();
        StretchDIBits(Canvas, left, top, rect.Right, rect.Bottom, 0, 0, bits.width(), bits.height(),
                      bits);
        return;
    }
    if (Bitmap.kind() == Picture::Kind::Metafile) {
        Canvas.stretchDraw(QRect(left, top, rect.Right, rect.Bottom), Bitmap);
        return;
    }
    throw Error(QStringLiteral("Bitmap image is not valid"));
}

} // namespace tessaroo
