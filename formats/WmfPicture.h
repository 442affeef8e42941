// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile (WMF), its records played once by libwmf onto a QPainter and kept as
// vectors, drawn again at whatever size it is shown or printed.
#pragma once

#include "formats/Picture.h"

#include <QByteArray>
#include <QPicture>

namespace tessaroo {

class WmfPicture : public VectorPicture
{
public:
    // Plays the metafile. Throws Error when the data is no WMF, is damaged or claims a picture
    // beyond the program's limits. Text needs a QGuiApplication (fonts).
    static std::shared_ptr<const WmfPicture> fromData(const QByteArray& data);

    // The picture's own size in pixels at 96 dots per inch.
    QSize size() const override { return m_size; }
    void render(QPainter& painter, const QRectF& target) const override;

private:
    QPicture m_drawing; // in pixels of m_size
    QSize m_size;
};

} // namespace tessaroo
