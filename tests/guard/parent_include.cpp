// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: the printer's header, out of reach of the label's layer, named through "../"
// from beside this file. The compiler would find it; the build's include check refuses it.
#include "../../printing/Printer.h"
