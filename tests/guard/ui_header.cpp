// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: a header of the windows, out of reach below them.
#include "ui/MainWindow.h"
