// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: a widget header, which the libraries below the windows must not compile.
#include <QtWidgets/QLineEdit>
