// SPDX-License-Identifier: GPL-3.0-or-later
// What a printed page holds, as plain data in device pixels: the label print and the
// calibration print are both composed here, and drawn by the print job.
#pragma once

#include "formats/Error.h"
#include "formats/Picture.h"
#include "model/PrinterCorrection.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>
#include <vector>

namespace tessaroo {

class Label;

struct PageItem
{
    enum class Kind {
        Picture, // a slot's picture
        Frame,   // the calibration frame
        Mark     // a mark of the check page: a cross, a line with its ticks, its small print
    };
    Kind kind;
    // Device pixels from the top-left corner of the printable area; the picture is stretched
    // to exactly this rectangle.
    QRect rect;
    Picture picture;     // the slot's picture, or the calibration frame
    int slotPicture = 0; // picture 1 or 2 of the model whose place this is; 0 for a mark
};

// A slot that the page leaves out, with the place it would have taken.
struct SkippedSlot
{
    enum class Reason { Empty, Jpeg };
    Reason reason;
    QRect rect;
    int slotPicture;
};

struct PageComposition
{
    QPoint printableOffset; // the printable area's corner on the sheet, in device pixels
    std::vector<PageItem> items;
    std::vector<SkippedSlot> skipped;

    // Whether a slot was left out for this reason.
    bool skips(SkippedSlot::Reason reason) const;
};

enum class PageContent {
    Pictures,          // the model's pictures: empty slots and JPEG files are left out
    CalibrationFrames, // an empty frame wherever a picture would go
    CheckPage          // the check page's marks (composeCheckPage), whatever the pictures
};

// The printed size of the pictures, as the label's size entries read. Throws Error when one is
// no whole number.
QSize printedSize(const Label& label);

// How far a picture may reach from the sheet's corner, in printer pixels: farther than any
// sheet at any resolution (a metre at 10 000 dpi is 393 701 pixels), yet far inside what the
// page's rectangles can hold.
constexpr long long kPageReach = 100000000;

// Where picture 1 and picture 2 go, read once from the label's pixel positions.
struct PagePlaces
{
    struct Place
    {
        int slotPicture = 0;
        QRect rect; // of the printed size at the position, in printer pixels
        // Why there is no place: the position was never converted (its pixel field shows
        // empty); rect is then empty.
        std::optional<Error> unreadable;
    };
    QPoint printableOffset;
    std::array<Place, 2> places;
};

// Reads the places of the label's pictures of the printed size. Throws Error when a place or
// size reaches beyond kPageReach: a number typed near the 32-bit limit, which the page's
// rectangles could not hold. A position never converted is kept for composePage to tell,
// once the job has begun.
PagePlaces placePictures(const Label& label, QSize printedSize);

// Throws Error when the correction would push a place that lies on the printer's printable area
// off it: for the pictures, a place whose slot prints; for the calibration frames, both.
void checkCorrection(const Label& label, const PrinterCorrection& correction,
                     const PagePlaces& places, PageContent content);

// The page as the label's printer puts it on paper: every rectangle moved and scaled by the
// printer's correction (the page itself when it has none).
PageComposition correctedPage(const Label& label, PageComposition page);

// The page for the label's current model: picture 1 and picture 2, each at its place, as the
// printer's correction puts them. Throws the Error of the first position never converted,
// and checkCorrection's.
PageComposition composePage(const Label& label, const PagePlaces& places, PageContent content);

// Both at once, for a page composed where no job waits in between (the preview).
PageComposition composePage(const Label& label, QSize printedSize, PageContent content);

} // namespace tessaroo
