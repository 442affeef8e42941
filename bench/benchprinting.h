// SPDX-License-Identifier: GPL-3.0-or-later
// What the printing benchmarks share: the program's windows over the real printer object, with
// the printers read as after a normal start and "Print to PDF" chosen.
#pragma once

#include "ScriptedPlatform.h"
#include "WindowControls.h"
#include "model/Fonts.h"
#include "printing/QtPrinter.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <memory>

namespace tessaroo::bench {

struct PdfPrinterWindows
{
    ScriptedPlatform platform;
    QtPrinter printer;
    std::unique_ptr<Windows> windows;

    PdfPrinterWindows()
    {
        installFontSubstitutes();
        platform.usePrinter(&printer);
        windows = std::make_unique<Windows>(platform, printer);
        MainWindow& f = mainWindow();
        // As after the first paint; the printers are read on a worker thread.
        f.afterFirstPaint();
        QDeadlineTimer patience(20000);
        while (f.lookingForPrinters() && !patience.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        test::controls(f).printerList->setCurrentIndex(test::controls(f).printerList->findText(
            QString::fromLatin1(QtPrinter::kPdfPrinterName)));
        f.printerChosen();
    }

    MainWindow& mainWindow() { return windows->mainWindow(); }
};

} // namespace tessaroo::bench
