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
#include <iterator>

namespace tessaroo {

using Text = Label::Text;

QSize printedSize(const Label& label)
{
    return {integerFromText(label.text(Text::PrintedWidth)),
            integerFromText(label.text(Text::PrintedHeight))};
}

namespace {

const struct
{
    int picture;
    Text x, y;
} kPlaces[] = {{1, Text::X1Pixels, Text::Y1Pixels}, {2, Text::X2Pixels, Text::Y2Pixels}};

} // namespace

bool PageComposition::skips(SkippedSlot::Reason reason) const
{
    return std::any_of(skipped.begin(), skipped.end(),
                       [reason](const SkippedSlot& slot) { return slot.reason == reason; });
}

PagePlaces placePictures(const Label& label, QSize size)
{
    PagePlaces places;
    const QPoint offset = label.printableOffset();
    places.printableOffset = offset;
    for (size_t i = 0; i < std::size(kPlaces); ++i) {
        PagePlaces::Place& place = places.places[i];
        place.slotPicture = kPlaces[i].picture;
        long long x = 0;
        long long y = 0;
        try {
            x = integerFromText(label.text(kPlaces[i].x));
            y = integerFromText(label.text(kPlaces[i].y));
        } catch (const Error& error) {
            place.unreadable = error;
            continue;
        }
        for (const long long reach :
             {x + size.width() + offset.x(), y + size.height() + offset.y(), x + offset.x(),
              y + offset.y(), static_cast<long long>(size.width()),
              static_cast<long long>(size.height())}) {
            if (std::llabs(reach) > kPageReach)
                throw Error(QStringLiteral("A picture lies beyond any sheet: its place or size "
                                           "is over %1 printer pixels.")
                                .arg(kPageReach));
        }
        place.rect = QRect(int(x), int(y), size.width(), size.height());
    }
    return places;
}

PageComposition composePage(const Label& label, const PagePlaces& places, PageContent content)
{
    for (const PagePlaces::Place& place : places.places) {
        if (place.unreadable)
            throw *place.unreadable;
    }
    PageComposition page;
    page.printableOffset = places.printableOffset;
    for (const PagePlaces::Place& place : places.places) {
        const QRect& rect = place.rect;
        if (content == PageContent::CalibrationFrames) {
            page.items.push_back({PageItem::Kind::Frame, rect,
                                  Picture::fromImage(calibrationFrame()), place.slotPicture});
            continue;
        }
        const PictureSlot& slot = label.slot(label.model(), place.slotPicture);
        if (isJpegFileName(slot.fileName)) {
            page.skipped.push_back({SkippedSlot::Reason::Jpeg, rect, place.slotPicture});
        } else if (slot.fileName.isEmpty()) {
            page.skipped.push_back({SkippedSlot::Reason::Empty, rect, place.slotPicture});
        } else {
            page.items.push_back({PageItem::Kind::Picture, rect, slot.picture, place.slotPicture});
        }
    }
    return page;
}

PageComposition composePage(const Label& label, QSize size, PageContent content)
{
    return composePage(label, placePictures(label, size), content);
}

} // namespace tessaroo
