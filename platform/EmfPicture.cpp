// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile checked record by record with libUEMF, then played by our own player
// into a QPicture: vectors, so that printing stays sharp.
#include "platform/EmfPicture.h"

#include "platform/EmfPlayer.h"
#include "platform/Error.h"
#include "platform/PictureLimits.h"

#include <QPainter>

namespace tessaroo {

std::shared_ptr<const EmfPicture> EmfPicture::fromData(const QByteArray& data)
{
    const CheckedEmf checked = checkEmf(data);
    // The frame is in hundredths of a millimetre; a file without one is its bounds in
    // reference-device pixels.
    const EmfHeader& header = checked.header;
    QSize size(qRound(header.frame.width() * 96 / 2540.0),
               qRound(header.frame.height() * 96 / 2540.0));
    if (header.frame.width() <= 0 || header.frame.height() <= 0)
        size = header.bounds.size();
    checkPictureSize(size);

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

void EmfPicture::render(QPainter& painter, const QRectF& target) const
{
    if (m_size.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    painter.drawPicture(0, 0, m_drawing);
    painter.restore();
}

} // namespace tessaroo
