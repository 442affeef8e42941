// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile (EMF), its records played once onto a QPainter and kept as vectors,
// drawn again at whatever size it is shown or printed.
#pragma once

#include "formats/Picture.h"

#include <QByteArray>
#include <QPicture>
#include <memory>

namespace tessaroo {

class EmfPicture : public VectorPicture
{
public:
    // Throws Error when the data is no EMF, is damaged, holds more than a drawing does or
    // claims a picture beyond the program's limits. Text needs a QGuiApplication (fonts).
    static std::shared_ptr<const EmfPicture> fromData(const QByteArray& data);

    // The picture's own size in pixels at 96 dots per inch: its frame.
    QSize size() const override { return m_size; }
    void render(QPainter& painter, const QRectF& target) const override;

private:
    EmfPicture() = default;
    QPicture m_drawing; // in pixels of m_size
    QSize m_size;
};

} // namespace tessaroo
