// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Text Editor" command: opens the current slot's picture in the editor.
#include "app/Unit1.h"

namespace tessaroo {

void TForm1::SpeedButton11Click() {}

} // namespace tessaroo
