// SPDX-License-Identifier: GPL-3.0-or-later
// Set-up of the main window's printing side.
#pragma once

namespace tessaroo {

class TForm1;

// Gives the main window's three frame holders (Image3, Image5, Image10) the calibration
// frame picture.
void installCalibrationFrames(TForm1& form);

} // namespace tessaroo
