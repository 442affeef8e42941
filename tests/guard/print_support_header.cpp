// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe: Qt's printer support, which is built on the widgets: the print dialog belongs
// to the windows, not to the printing library.
#include <QtPrintSupport/QPrinter>
