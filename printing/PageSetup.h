// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet a printer prints on, exact: its size and printable area as its driver gives them,
// the resolution it prints at, and the standard name that asks a printer for it.
#pragma once

#include "printing/Printer.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

namespace tessaroo {

struct PageSetup
{
    QSizeF sheetPoints;     // the whole sheet, in points, not rounded
    QRectF printablePoints; // the printable area, from the sheet's top-left corner
    int resolution = 0;     // device pixels per inch
    // The sheet's standard (PWG) media name, sent with each job; empty: none is sent.
    QByteArray media;
    // The printer's driver rasterises the job with Ghostscript's raster device, which lays the
    // job's page on a sheet rounded to whole points from its bottom edge: a drawing laid out on
    // the exact sheet comes out that fraction of a point low (two device pixels at 1200 dpi on
    // A4). The page stays the exact sheet: the print system fits a page of another size to the
    // sheet, which would move and scale the drawing instead.
    bool wholePointRaster = false;

    // The sheet in device pixels.
    QSize sheetPixels() const;
    // The printable area in device pixels on the sheet. Each edge is brought to the nearest
    // whole pixel on its own, so that the margins and the area add up to the sheet.
    QRect printablePixels() const;
    // The height, in points, that the job's page is laid out from its bottom edge: the sheet's,
    // or where the driver rasterises on a sheet of whole points, that one's, so that what is
    // drawn lands from the sheet's top edge as drawn.
    double layoutHeightPoints() const;
};

// A sheet with no unprintable border.
PageSetup wholeSheet(QSizeF sheetPoints, const QByteArray& media, int resolution);

// The sheet of the built-in "Print to PDF" printer: A4 edge to edge, exactly 210 x 297 mm
// (whole points would make it 0.1 mm narrower).
PageSetup pdfFileSheet(int resolution);

// The sheet where nothing better is known: A4, or Letter where the user's locale measures in
// inches, as the print system itself chooses.
PageSetup localeDefaultSheet(int resolution);

// The device capabilities of a sheet.
DeviceCaps deviceCapsOf(const PageSetup& setup);

} // namespace tessaroo
