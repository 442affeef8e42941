// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Save as ..." and "Open as ..." commands.
#include "app/Unit1.h"

namespace tessaroo {

void TForm1::SpeedButton8Click() {}

void TForm1::SpeedButton3Click() {}

} // namespace tessaroo
