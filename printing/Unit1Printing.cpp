// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's print and calibration commands.
#include "app/Unit1.h"

namespace tessaroo {

void TForm1::SpeedButton2Click() {}

void TForm1::SpeedButton1Click() {}

} // namespace tessaroo
