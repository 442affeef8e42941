// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's converter command: turns a JPEG file into a BMP file.
#include "app/Unit1.h"

namespace tessaroo {

void TForm1::SpeedButton12Click() {}

} // namespace tessaroo
