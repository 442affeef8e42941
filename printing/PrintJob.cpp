// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs.
#include "printing/PrintJob.h"

#include "formats/Error.h"
#include "formats/Picture.h"
#include "model/PageComposition.h"
#include "printing/Printer.h"

namespace tessaroo {

void drawPicture(PageCanvas& canvas, const QRect& dest, const Picture& picture)
{
    if (picture.isRaster()) {
        // The whole picture, at its own pixels: the printer does the stretching.
        canvas.drawRaster(dest, picture);
        return;
    }
    if (picture.kind() == Picture::Kind::Metafile) {
        canvas.stretchDraw(dest, picture);
        return;
    }
    throw Error(QStringLiteral("Bitmap image is not valid"));
}

void drawPage(PageCanvas& canvas, const PageComposition& page)
{
    for (const PageItem& item : page.items) {
        // Frames and the check page's marks are the program's own bitmaps.
        if (item.kind != PageItem::Kind::Picture)
            canvas.stretchDraw(item.rect, item.picture);
        else
            drawPicture(canvas, item.rect, item.picture);
    }
}

void printPage(Printer& printer, const std::function<PageComposition()>& compose)
{
    try {
        printer.beginDoc();
        drawPage(printer.canvas(), compose());
        printer.endDoc();
    } catch (...) {
        if (printer.printing())
            printer.abortDoc();
        throw;
    }
}

} // namespace tessaroo
