// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: a widget header by its short name, which Qt's include folders for Core and Gui
// do not hold.
#include <QLineEdit>
