// SPDX-License-Identifier: GPL-3.0-or-later
// A metafile kept as its records and played onto the painter of each use, at any size.
#pragma once

#include "formats/Picture.h"

class QPainterPath;

namespace tessaroo {

// Both metafile kinds keep the file's records (walked and checked once at load) and play them
// onto the painter they are drawn with, in pixels of the picture's own size mapped onto the
// target: on paper the drawing stays vectors, and whatever transform and clip the painter
// already has (a printer's base transform, a mirrored slot, a preview's scale) is kept.
class MetafilePicture : public VectorPicture
{
public:
    // The picture's own size in pixels at 96 dots per inch.
    QSize size() const final { return m_size; }
    void render(QPainter& painter, const QRectF& target) const final;
    QString notice() const final { return m_notice; }

protected:
    // Draws the records onto painter, the picture filling (0, 0, size()). The file's clips go
    // through setMetafileClip.
    virtual void play(QPainter& painter) const = 0;

    QSize m_size;
    QString m_notice;
};

// Sets the clip of the file being played (none for nullptr), in the painter's current
// coordinates, within the clip the painter had when render began: the file never draws where
// its caller clipped it away. Only between records: it puts back the painter's state from the
// start of the play.
void setMetafileClip(QPainter& painter, const QPainterPath* clip);

} // namespace tessaroo
