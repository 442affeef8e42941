// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in calibration frame: the picture printed in place of each label picture.
#pragma once

#include <QImage>

namespace tessaroo {

// 400 x 400 pixels at one bit per pixel (colour table black, white): white inside, with a
// black border one pixel wide along all four edges. Printed stretched, the border grows
// with the picture.
QImage calibrationFrame();

} // namespace tessaroo
