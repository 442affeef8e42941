// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile checked record by record with libUEMF, then played by our own player
// onto the painter of each use: vectors, so that printing stays sharp.
#include "formats/EmfPicture.h"

#include "formats/EmfPlayer.h"
#include "formats/Error.h"
#include "formats/MetafileBudget.h"
#include "formats/MetafileCost.h"
#include "formats/PictureLimits.h"

#include <algorithm>

namespace tessaroo {

std::shared_ptr<const EmfPicture> EmfPicture::fromData(const QByteArray& data)
{
    const CheckedEmf checked = checkEmf(data);
    // The frame is in hundredths of a millimetre; a file without one is its bounds in
    // reference-device pixels.
    const EmfHeader& header = checked.header;
    QSizeF extent = header.frame.size() * (96 / 2540.0);
    if (!(extent.width() > 0 && extent.height() > 0))
        extent = header.bounds.size();
    if (!(extent.width() > 0 && extent.height() > 0))
        throw Error(QStringLiteral("The file is not a readable EMF picture."));
    // Rounded only once known to fit an int.
    checkPictureSize(qint64(std::min(extent.width(), 1e9)), qint64(std::min(extent.height(), 1e9)));
    const QSize size(std::max(1, qRound(extent.width())), std::max(1, qRound(extent.height())));

    std::shared_ptr<EmfPicture> picture(new EmfPicture);
    picture->m_size = size;
    picture->m_data = data;
    picture->m_checked = checked;
    picture->m_notice = leftOutMessage(checked.leftOutBitmaps);
    checkDrawingCost(*picture);
    return picture;
}

void EmfPicture::play(QPainter& painter) const
{
    playEmf(m_data, m_checked, painter, QSizeF(m_size));
}

} // namespace tessaroo
