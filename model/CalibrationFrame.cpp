// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in calibration frame.
#include "model/CalibrationFrame.h"

namespace tessaroo {

// Builds the frame by filling every pixel with index 1, white in its colour table, then setting
// index 0 along the outer rows and columns, one pixel of each edge per pass.
QImage calibrationFrame()
{
    constexpr int kSide = 400;
    QImage frame(kSide, kSide, QImage::Format_Mono);
    frame.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    frame.fill(1);
    for (int i = 0; i < kSide; ++i) {
        frame.setPixel(i, 0, 0);
        frame.setPixel(i, kSide - 1, 0);
        frame.setPixel(0, i, 0);
        frame.setPixel(kSide - 1, i, 0);
    }
    return frame;
}

} // namespace tessaroo
