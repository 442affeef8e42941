// SPDX-License-Identifier: GPL-3.0-or-later
// The page as the preview shows it: the whole sheet with its printable area, every picture or
// frame of the composed page placed on the sheet, the slots the print leaves out, and the
// figures that decide where everything lands.
#pragma once

#include "model/PageComposition.h"

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace tessaroo {

class Label;

// Below this many picture pixels per printed inch a picture prints visibly blurred.
inline constexpr double kLowResolutionDpi = 150;

// The printer's sheet in device pixels, and how device pixels relate to centimetres.
struct SheetGeometry
{
    QSize paper;     // the whole sheet
    QRect printable; // the printable area, from the sheet's corner
    double dpiX = 0; // device pixels per inch across the sheet; 0 when unknown
    double dpiY = 0;
    bool paperGuessed = false; // the printer did not tell its sheet: margins taken as even

    double pixelsPerCmX() const { return dpiX / 2.54; }
    double pixelsPerCmY() const { return dpiY / 2.54; }
};

// The sheet of the label's printer: its paper size when the printer told it, otherwise the
// printable area with its offset repeated on the right and at the bottom. Sizes that are no
// numbers give an empty printable area.
SheetGeometry sheetGeometry(const Label& label);

struct PreviewItem
{
    enum class Kind {
        Picture, // printed: the slot's picture stretched to rect
        Frame,   // printed: the calibration frame stretched to rect
        Mark,    // printed: a mark of the check page, its picture stretched to rect
        Skipped  // not printed; reason says why
    };
    Kind kind;
    int slotPicture = 0;        // picture 1 or 2 of the model
    QRect rect;                 // on the sheet, in device pixels
    QRect pageRect;             // the same from the printable area's corner, as the printer gets it
    QString reason;             // Skipped: "Empty" or "JPEG: convert it to print"
    Picture picture;            // Picture, Frame and Mark: what is printed
    QImage screenCopy;          // Picture: the slot's small copy, what the preview draws of a
                                // raster picture (a drawing is drawn from picture itself)
    QSize pictureSize;          // Picture: the picture's own size in pixels
    bool drawing = false;       // Picture: a metafile, printed as vectors at any resolution
    QSizeF dpiOnPaper;          // Picture: picture pixels per printed inch, across and down
                                // (none for a drawing)
    bool lowResolution = false; // Picture: under kLowResolutionDpi on either axis
};

struct PagePreview
{
    PageContent content = PageContent::Pictures;
    SheetGeometry sheet;
    std::vector<PreviewItem> items;
    // "Printer correction: +0.8 mm across, -1.2 mm down" when the printer has one: the items
    // are where it puts them. Empty for a printer without a correction.
    QString correctionNote;
    // Why no picture could be placed (a size or position that is no whole number), or empty.
    QString problem;
    // The figures that decide the page, one a line: printer, resolution, sheet, printable
    // area, printed size, each picture's position in centimetres and pixels.
    QStringList figures;
};

// Describes the page that "Print now" (Pictures), the calibration print (CalibrationFrames) or
// "Print check page" (CheckPage, dated today) would print for the label now, from the same
// composition the print job draws. Never throws:
// a text that is no number leaves the items out and says so in problem.
PagePreview describePage(const Label& label, PageContent content);

} // namespace tessaroo
