// SPDX-License-Identifier: GPL-3.0-or-later
// The two-colour vertical gradient picture made for a CD label.
#pragma once

#include <QImage>
#include <QRgb>
#include <vector>

namespace tessaroo {

// The gradient picture is square, the size of the gradient window's picture control.
inline constexpr int kGradientSize = 450;
inline constexpr int kGradientBands = 256;

// One band of the gradient: the rows top to bottom - 1, all of one colour.
struct GradientBand
{
    int top;
    int bottom;
    QRgb color;
};

// The 256 bands for a picture of the given height, from the first colour (band 0) to the
// last (band 255). Band i spans rows MulDiv(i, height, 256) to MulDiv(i + 1, height, 256) - 1
// and each component is first + MulDiv(i, last - first, 255), so the bands tile the height
// exactly and both end colours appear unchanged.
std::vector<GradientBand> gradientBands(QRgb first, QRgb last, int height = kGradientSize);

// The gradient as a kGradientSize square picture (opaque RGB).
QImage drawGradient(QRgb first, QRgb last);

} // namespace tessaroo
