// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: a model header, out of reach of the file formats below it.
#include "model/Label.h"
