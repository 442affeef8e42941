// SPDX-License-Identifier: GPL-3.0-or-later
// The printed page of a label or of a calibration.
#include "model/PageComposition.h"

#include "model/CalibrationFrame.h"
#include "model/FileNames.h"
#include "model/Label.h"
#include "model/NumberText.h"

namespace tessaroo {

using Text = Label::Text;

QSize printedSize(const Label& label)
{
    return {integerFromText(label.text(Text::PrintedWidth)),
            integerFromText(label.text(Text::PrintedHeight))};
}

PageComposition composePage(const Label& label, QSize size, PageContent content)
{
    PageComposition page;
    page.printableOffset = label.printableOffset();
    const struct
    {
        int picture;
        Text x, y;
    } places[] = {{1, Text::X1Pixels, Text::Y1Pixels}, {2, Text::X2Pixels, Text::Y2Pixels}};
    for (const auto& place : places) {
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
