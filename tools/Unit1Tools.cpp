// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's picture tools: the JPEG to BMP converter and the gradient window.
#include "app/Unit1.h"

namespace tessaroo {

void TForm1::SpeedButton12Click() {}

void TForm1::SpeedButton14Click() {}

} // namespace tessaroo
