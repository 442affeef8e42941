// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's gradient command: opens the gradient window for the "CD" model.
#include "app/Unit1.h"

namespace tessaroo {

void TForm1::SpeedButton14Click() {}

} // namespace tessaroo
