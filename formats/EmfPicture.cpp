// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile checked record by record with libUEMF, then played by our own player
// into a QPicture: vectors, so that printing stays sharp.
#include "formats/EmfPicture.h"

#include "formats/EmfPlayer.h"
#include "formats/Error.h"
#include "formats/PictureLimits.h"

#include <QPainter>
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
    picture->m_drawing.setBoundingRect(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&picture->m_drawing))
        throw Error(QStringLiteral("The file is not a readable EMF picture."));
    painter.setRenderHint(QPainter::Antialiasing);
    playEmf(data, checked, painter, QSizeF(size));
    painter.end();
    return picture;
}

} // namespace tessaroo
