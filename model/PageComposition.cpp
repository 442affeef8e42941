// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page of a label or of a calibration.
#include "model/PageComposition.h"

#include "formats/Error.h"
#include "model/CalibrationFrame.h"
#include "model/FileNames.h"
#include "model/Label.h"
#include "model/NumberText.h"

#include <cstdlib>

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

void checkPageReach(const Label& label, QSize size)
{
    const QPoint offset = label.printableOffset();
    for (const auto& place : kPlaces) {
        long long x = 0;
        long long y = 0;
        try {
            x = integerFromText(label.text(place.x));
            y = integerFromText(label.text(place.y));
        } catch (const Error&) {
            // composePage tells of a position that is no number, once the job has begun.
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
    }
}

PageComposition composePage(const Label& label, QSize size, PageContent content)
{
    checkPageReach(label, size);
    PageComposition page;
    page.printableOffset = label.printableOffset();
    for (const auto& place : kPlaces) {
        const QRect rect(integerFromText(label.text(place.x)), integerFromText(label.text(place.y)),
                         size.width(), size.height());
        if (content == PageContent::CalibrationFrames) {
            page.items.push_back({PageItem::Kind::Frame, rect,
                                  Picture::fromImage(calibrationFrame()), place.picture});
            continue;
        }
        const PictureSlot& slot = label.slot(label.model(), place.picture);
        if (isJpegFileName(slot.fileName)) {
            page.skippedJpeg = true;
            page.skipped.push_back({SkippedSlot::Reason::Jpeg, rect, place.picture});
        } else if (slot.fileName.isEmpty()) {
            page.skipped.push_back({SkippedSlot::Reason::Empty, rect, place.picture});
        } else {
            page.items.push_back({PageItem::Kind::Picture, rect, slot.picture, place.picture});
        }
    }
    return page;
}

} // namespace tessaroo
