// SPDX-License-Identifier: GPL-3.0-or-later
// The system print dialog ("Resolution / DPI"): Qt's dialog opened on the printer's current
// choice, and what the user confirmed there handed back to the printer.
#pragma once

#include "printing/QtPrinter.h"

class QPrinter;
class QWidget;

namespace tessaroo {

class Platform;

// Shows the dialog; on confirmation the printer takes the queue, paper and resolution or
// quality chosen in it. False when the user cancelled. Throws Error when the print system does
// not answer, before any dialog shows; the platform shows the wait cursor while it is asked.
bool runPrintDialog(QtPrinter& printer, Platform& platform, QWidget* parent);

// What a QPrinter confirmed in Qt's print dialog holds: its queue or PDF file output, its
// paper, and the driver options chosen in the dialog's printer properties.
PrintDialogChoice dialogChoiceOf(QPrinter& printer);

} // namespace tessaroo
