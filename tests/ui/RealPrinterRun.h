// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows over the real printer object (the CUPS queues and "Print to PDF"), for
// the tests that print through the test scheduler.
#pragma once

#include "ScriptedPlatform.h"
#include "harness.h"
#include "model/Fonts.h"
#include "printing/QtPrinter.h"
#include "testutils.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

#include <QString>
#include <QTest>
#include <memory>

namespace tessaroo::test {

// The queue of the private test scheduler, empty without one.
inline QString testQueue()
{
    return qEnvironmentVariable("TESSAROO_TEST_PRINTER");
}

// A printer test whose printer is missing (why, in `missing`) fails in the test command, which
// promised its printers (TESSAROO_REQUIRE_TEST_PRINTER), and skips elsewhere; either way it
// says why.
#define REQUIRE_PRINTER(missing)                                                                   \
    do {                                                                                           \
        const QString why = (missing);                                                             \
        if (!why.isEmpty()) {                                                                      \
            if (qEnvironmentVariable("TESSAROO_REQUIRE_TEST_PRINTER") == QLatin1String("1"))       \
                QFAIL(qPrintable(why));                                                            \
            QSKIP(qPrintable(why));                                                                \
        }                                                                                          \
    } while (false)

// Reads the printer list as the windows do, without them, and waits for the answer.
inline bool findPrinters(Printer& printer, int ms = 20000)
{
    // The printer may call a later answer in too: the flag outlives this call.
    auto answered = std::make_shared<bool>(false);
    printer.findPrinters([answered] { *answered = true; });
    return QTest::qWaitFor([&] { return *answered; }, ms);
}

// The printer's list read, and the named printer made current; false when it is not listed.
inline bool findAndChoose(Printer& printer, const QString& name)
{
    if (!findPrinters(printer))
        return false;
    const qsizetype index = printer.printers().indexOf(name);
    if (index < 0)
        return false;
    printer.setPrinterIndex(int(index));
    return true;
}

struct RealPrinterRun
{
    enum class Start {
        AfterPrinters, // the printers are in, as after a normal start; the window stays hidden
        ShownAtOnce,   // the main window shown, the printers still being looked for
    };

    ScriptedPlatform platform;
    QtPrinter printer;
    Sandbox settingsFolder;
    std::unique_ptr<Windows> windows;

    // The printers' corrections are kept in the settings file, by default one of this run
    // alone.
    explicit RealPrinterRun(Start start = Start::AfterPrinters, const QString& corrections = {})
    {
        installFontSubstitutes();
        platform.usePrinter(&printer);
        windows = std::make_unique<Windows>(
            platform, printer,
            std::make_unique<SettingsCorrectionStore>(
                corrections.isEmpty() ? settingsFolder.path(QStringLiteral("Tessaroo.conf"))
                                      : corrections));
        setCurrentWindows(windows.get());
        if (start == Start::ShownAtOnce)
            windows->mainWindow().show();
        else {
            windows->mainWindow().afterFirstPaint();
            waitForPrinters();
        }
    }
    ~RealPrinterRun() { setCurrentWindows(nullptr); }
    RealPrinterRun(const RealPrinterRun&) = delete;
    RealPrinterRun& operator=(const RealPrinterRun&) = delete;

    // The printers are read on a worker thread; the start-up steps that need them run once
    // they are in.
    bool waitForPrinters(int ms = 20000)
    {
        return QTest::qWaitFor([] { return !mainWindow().lookingForPrinters(); }, ms);
    }

    // Selects the printer as the user would, then the model.
    bool choosePrinter(const QString& name, const QString& model = QStringLiteral("CD"))
    {
        const int index = controls(mainWindow()).printerList->findText(name);
        if (index < 0)
            return false;
        controls(mainWindow()).printerList->setCurrentIndex(index);
        mainWindow().printerChosen();
        if (const auto chosen = labelModelFromText(model))
            mainWindow().chooseModel(*chosen);
        return controls(mainWindow()).modelList->currentText() == model;
    }
};

} // namespace tessaroo::test
