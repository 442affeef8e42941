// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page of a label or of a calibration.
#include "model/PageComposition.h"

#include "formats/Error.h"
#include "model/CalibrationFrame.h"
#include "model/FileNames.h"
#include "model/Label.h"
#include "model/NumberText.h"

#include <algorithm>
#include <cstdlib>

namespace tessaroo {

QSize printedSize(const Label& label)
{
    return label.printedSize();
}

bool PageComposition::skips(SkippedSlot::Reason reason) const
{
    // This is true when any skipped slot has this reason, and false for a page that leaves nothing
    // out.
    return std::any_of(skipped.begin(), skipped.end(),
                       [reason](const SkippedSlot& slot) { return slot.reason == reason; });
}

PagePlaces placePictures(const Label& label, QSize size)
{
    PagePlaces places;
    const QPoint offset = label.printableOffset();
    places.printableOffset = offset;
    // A place is stored at index picture - 1, so places[0] is picture 1 and places[1] is picture
    // 2.
    for (int picture : {1, 2}) {
        PagePlaces::Place& place = places.places[size_t(picture - 1)];
        place.slotPicture = picture;
        const std::optional<QPoint> at = label.picturePlace(picture);
        if (!at) {
            // A position never converted shows as an empty pixel field, and is refused as
            // that empty text.
            place.unreadable = notAWholeNumber(QString());
            continue;
        }
        const long long x = at->x();
        const long long y = at->y();
        // Each far corner, near corner and size is checked in 64 bits, so a position near the
        // 32-bit limit cannot wrap before the comparison. Example: x 99 999 000 with width 2000
        // and offset 0 reaches 100 001 000 and is refused.
        for (const long long reach :
             {x + size.width() + offset.x(), y + size.height() + offset.y(), x + offset.x(),
              y + offset.y(), static_cast<long long>(size.width()),
              static_cast<long long>(size.height())}) {
            if (std::llabs(reach) > kPageReach)
                throw Error(QStringLiteral("A picture lies beyond any sheet: its place or size "
                                           "is over %1 printer pixels.")
                                .arg(kPageReach));
        }
        // The rectangle is relative to the printable area. The offset only takes part in the reach
        // check above and is kept in printableOffset.
        place.rect = QRect(*at, size);
    }
    return places;
}

namespace {

// Whether the place's slot is printed: a picture that is neither left out nor a JPEG file.
bool printsPicture(const Label& label, int slotPicture)
{
    const PictureSlot& slot = label.slot(label.model(), slotPicture);
    return !slot.fileName.isEmpty() && !isJpegFileName(slot.fileName);
}

} // namespace

void checkCorrection(const Label& label, const PrinterCorrection& correction,
                     const PagePlaces& places, PageContent content)
{
    // With no correction, or no known printer page to bound it, there is nothing to check.
    if (correction.isNone() || !label.printerPage())
        return;
    const PrinterPage& printer = *label.printerPage();
    const QRect printable(QPoint(0, 0), printer.printablePixels);
    for (const PagePlaces::Place& place : places.places) {
        // An unreadable place has an empty rect. composePage throws its Error before calling here.
        if (place.unreadable)
            continue;
        // For pictures, empty and JPEG slots never print, so a correction may push them off.
        // Calibration frames check both places.
        if (content == PageContent::Pictures && !printsPicture(label, place.slotPicture))
            continue;
        // A place the user put off the printable area stays where it was put; the correction
        // must not take one that fits off it.
        if (!printable.contains(place.rect.normalized()))
            continue;
        const QRect corrected =
            correctedRect(place.rect, correction, printer.dpiX, printer.dpiY).normalized();
        if (!printable.contains(corrected))
            throw Error(QStringLiteral("The printer correction would push picture %1 off the "
                                       "printable area: move the picture first.")
                            .arg(place.slotPicture));
    }
}

PageComposition correctedPage(const Label& label, PageComposition page)
{
    const PrinterCorrection& correction = label.printerCorrection();
    // This is the same test as in checkCorrection, so a page is moved exactly when its correction
    // could have been checked.
    if (correction.isNone() || !label.printerPage())
        return page;
    const int dpiX = label.printerPage()->dpiX;
    const int dpiY = label.printerPage()->dpiY;
    for (PageItem& item : page.items)
        item.rect = correctedRect(item.rect, correction, dpiX, dpiY);
    // Skipped places move as well, so the preview shows where an empty or JPEG slot would land on
    // paper.
    for (SkippedSlot& skipped : page.skipped)
        skipped.rect = correctedRect(skipped.rect, correction, dpiX, dpiY);
    return page;
}

PageComposition composePage(const Label& label, const PagePlaces& places, PageContent content)
{
    // Every unreadable place is refused before any checking or composing, and picture 1's Error
    // comes first.
    for (const PagePlaces::Place& place : places.places) {
        if (place.unreadable)
            throw *place.unreadable;
    }
    checkCorrection(label, label.printerCorrection(), places, content);
    PageComposition page;
    page.printableOffset = places.printableOffset;
    for (const PagePlaces::Place& place : places.places) {
        const QRect& rect = place.rect;
        // Calibration frames ignore the slot's file: both places get the frame, whether or not a
        // picture was chosen.
        if (content == PageContent::CalibrationFrames) {
            page.items.push_back({PageItem::Kind::Frame, rect,
                                  Picture::fromImage(calibrationFrame()), place.slotPicture});
            continue;
        }
        const PictureSlot& slot = label.slot(label.model(), place.slotPicture);
        // A JPEG file is left out with Reason::Jpeg. A slot with any other file name prints its
        // stored picture stretched to rect.
        if (isJpegFileName(slot.fileName)) {
            page.skipped.push_back({SkippedSlot::Reason::Jpeg, rect, place.slotPicture});
        } else if (slot.fileName.isEmpty()) {
            page.skipped.push_back({SkippedSlot::Reason::Empty, rect, place.slotPicture});
        } else {
            page.items.push_back({PageItem::Kind::Picture, rect, slot.picture, place.slotPicture});
        }
    }
    // The correction is applied last, after checkCorrection has passed, so items and skipped
    // places move together.
    return correctedPage(label, std::move(page));
}

PageComposition composePage(const Label& label, QSize size, PageContent content)
{
    // Places are read and the page is composed in one step, so an unreadable position throws at
    // once.
    return composePage(label, placePictures(label, size), content);
}

} // namespace tessaroo
