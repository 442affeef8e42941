// SPDX-License-Identifier: GPL-3.0-or-later
// The system print dialog.
#include "ui/PrintDialog.h"

#include "formats/Error.h"
#include "printing/CupsQueue.h"
#include "ui/Platform.h"

#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

namespace tessaroo {

namespace {

// Where Qt's print dialog leaves the driver options chosen under "Properties" (resolution,
// print quality, ...): a property of the printer's engine holding option names and values in
// turn. Qt's own CUPS engine reads them from there; QPrinter::resolution() does not change.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

PrintDialogChoice dialogChoiceOf(QPrinter& printer)
{
    PrintDialogChoice choice;
    choice.pdfFile =
        printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty();
    if (choice.pdfFile)
        return choice;
    choice.queue = printer.printerName();
    choice.paperPoints = printer.pageLayout().pageSize().size(QPageSize::Point);
    const QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        choice.options.emplace_back(options[i].toUtf8(), options[i + 1].toUtf8());
    return choice;
}

bool runPrintDialog(QtPrinter& printer, Platform& platform, QWidget* parent)
{
    PrintDialogSetup setup;
    {
        // Asking the print system whether it answers may take a few seconds.
        WaitCursor busy(platform);
        setup = printer.dialogSetup();
    }
    QPrinter qtPrinter(QPrinter::HighResolution);
    if (!setup.pdfFile) {
        qtPrinter.setPrinterName(setup.queue);
        if (qtPrinter.printerName() != setup.queue)
            throw Error(CupsQueue::notAvailable(setup.queue));
        qtPrinter.setPageSize(
            QPageSize(setup.paperPoints, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    }
    QPrintDialog dialog(&qtPrinter, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printer.takeDialogChoice(dialogChoiceOf(qtPrinter));
    return true;
}

} // namespace tessaroo
