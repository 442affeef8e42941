// SPDX-License-Identifier: GPL-3.0-or-later
// A metafile's drawing recorded once as Qt paint commands, replayed at any size.
#pragma once

#include "formats/Picture.h"

#include <QPicture>

namespace tessaroo {

// Both metafile kinds play their records once onto a QPainter recording into a QPicture, in
// pixels of the picture's own size; showing or printing replays the recording scaled to the
// target, so the picture stays vectors on paper.
class RecordedPicture : public VectorPicture
{
public:
    // The picture's own size in pixels at 96 dots per inch.
    QSize size() const final { return m_size; }
    void render(QPainter& painter, const QRectF& target) const final;

protected:
    QPicture m_drawing; // in pixels of m_size
    QSize m_size;
};

} // namespace tessaroo
