// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile (EMF), turned into SVG by libemf2svg and kept as vectors.
#pragma once

#include "formats/Picture.h"

#include <QByteArray>
#include <memory>

class QSvgRenderer;

namespace tessaroo {

class EmfPicture : public VectorPicture
{
public:
    // Throws Error when the data is no EMF, cannot be converted or claims a picture beyond the
    // program's limits.
    static std::shared_ptr<const EmfPicture> fromData(const QByteArray& data);
    ~EmfPicture() override;

    // The picture's own size in device pixels, as its header gives it.
    QSize size() const override { return m_size; }
    void render(QPainter& painter, const QRectF& target) const override;

private:
    EmfPicture();
    std::unique_ptr<QSvgRenderer> m_svg; // rendering changes the renderer's animation state
    QSize m_size;
};

} // namespace tessaroo
