// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's printer: the label prints on the printer chosen in the printer list or in
// the print dialog, with the page the printer tells.
#include "ui/MainWindow.h"

#include "printing/Printer.h"
#include "ui/Platform.h"

namespace tessaroo {

namespace {

PrinterPage printerPageOf(const DeviceCaps& caps)
{
    PrinterPage setup;
    setup.dpiX = caps.logPixelsX;
    setup.dpiY = caps.logPixelsY;
    setup.printablePixels = QSize(caps.horzRes, caps.vertRes);
    setup.printableMm = QSize(caps.horzSize, caps.vertSize);
    setup.printableOffset = caps.printableOffset;
    setup.paperSize = caps.paperSize;
    return setup;
}

} // namespace

void MainWindow::useCurrentPrinter()
{
    m_label.usePrinter(m_printerList->currentText(), printerPageOf(m_printer.deviceCaps()));
}

void MainWindow::printerChosen()
{
    m_printer.setPrinterIndex(m_printerList->currentIndex());
    useCurrentPrinter();
}

void MainWindow::choosePrinter()
{
    if (!printersKnown())
        return;
    if (platform().printDialog())
        initialize();
}

} // namespace tessaroo
