// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: what the printing library may use compiles with its include folders: its own
// headers, the layers below it and Qt's PDF writer.
#include "model/Label.h"
#include "printing/QtPrinter.h"

#include <QPdfWriter>
