// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient picture and its BMP file.
#include "model/Gradient.h"

#include "model/MulDiv.h"

#include <QPainter>

namespace tessaroo {

std::vector<GradientBand> gradientBands(QRgb first, QRgb last, int height)
{
    const int r1 = qRed(first), g1 = qGreen(first), b1 = qBlue(first);
    const int dr = qRed(last) - r1, dg = qGreen(last) - g1, db = qBlue(last) - b1;
    std::vector<GradientBand> bands;
    bands.reserve(kGradientBands);
    for (int i = 0; i < kGradientBands; ++i) {
        // With i at most 255 each step lies between 0 and the difference, so every
        // component stays between its two end values.
        bands.push_back(
            {mulDiv(i, height, kGradientBands), mulDiv(i + 1, height, kGradientBands),
             qRgb(r1 + mulDiv(i, dr, 255), g1 + mulDiv(i, dg, 255), b1 + mulDiv(i, db, 255))});
    }
    return bands;
}

QImage drawGradient(QRgb first, QRgb last)
{
    QImage picture(kGradientSize, kGradientSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (const GradientBand& band : gradientBands(first, last, picture.height()))
        painter.fillRect(QRect(0, band.top, kGradientSize, band.bottom - band.top),
                         QColor(band.color));
    return picture;
}

} // namespace tessaroo
