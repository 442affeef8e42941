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

QSize printedSize(const Label& label)
{
    return label.printedSize();
}

void checkPageReach(const Label& label, QSize size)
{
    const QPoint offset = label.printableOffset();
    for (int picture : {1, 2}) {
        // composePage tells of a position never converted, once the job has begun.
        const std::optional<QPoint> place = label.picturePlace(picture);
        if (!place)
            continue;
        const long long x = place->x();
        const long long y = place->y();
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
    for (int picture : {1, 2}) {
        // A position never converted shows as an empty pixel field, and is refused as that
        // empty text.
        const std::optional<QPoint> place = label.picturePlace(picture);
        if (!place)
            throw notAWholeNumber(QString());
        const QRect rect(*place, size);
        if (content == PageContent::CalibrationFrames) {
            page.items.push_back(
                {PageItem::Kind::Frame, rect, Picture::fromImage(calibrationFrame()), picture});
            continue;
        }
        const PictureSlot& slot = label.slot(label.model(), picture);
        if (isJpegFileName(slot.fileName)) {
            page.skippedJpeg = true;
            page.skipped.push_back({SkippedSlot::Reason::Jpeg, rect, picture});
        } else if (slot.fileName.isEmpty()) {
            page.skipped.push_back({SkippedSlot::Reason::Empty, rect, picture});
        } else {
            page.items.push_back({PageItem::Kind::Picture, rect, slot.picture, picture});
        }
    }
    return page;
}

} // namespace tessaroo
