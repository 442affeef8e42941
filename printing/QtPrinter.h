// SPDX-License-Identifier: GPL-3.0-or-later
// The real printer object: the CUPS destinations (through Qt's printer support) followed by
// the built-in "Print to PDF" printer, which writes the job to a PDF file the user names.
#pragma once

#include "printing/Printer.h"

#include <QPageLayout>
#include <QPrinter>
#include <map>
#include <memory>

namespace tessaroo {

// The sheet of the current printer: its page layout, whose margins are the printer's own
// minimum so that device (0, 0) is the corner of the printable area, and its resolution.
struct PageSetup
{
    QPageLayout layout;
    int resolution = 0;

    // The sheet in device pixels and the printable area on it. A layout in millimetres is
    // converted exactly; Qt's own conversion first rounds the sheet to whole points.
    QRect printablePixels() const;
    QSizeF sheetPoints() const;
};

// The device capabilities of a sheet.
DeviceCaps deviceCapsOf(const PageSetup& setup);

class QtPrinter : public Printer
{
public:
    static constexpr const char* kPdfPrinterName = "Print to PDF";
    static constexpr int kPdfResolution = 600;

    QtPrinter();
    ~QtPrinter() override;

    QStringList printers() const override;
    int printerIndex() const override;
    void setPrinterIndex(int index) override;
    DeviceCaps deviceCaps() const override;

    void setTitle(const QString& title) override { m_title = title; }
    QString title() const override { return m_title; }
    void beginDoc() override;
    PageCanvas& canvas() override;
    void endDoc() override;
    void abortDoc() override;
    bool printing() const override { return m_job != nullptr; }
    void setFileChooser(FileChooser* chooser) override { m_fileChooser = chooser; }

    // The CUPS job number of the last job sent to a CUPS printer, 0 when none was.
    int lastJobId() const { return m_lastJobId; }

    // A QPrinter set up for the current printer, for the system print dialog.
    std::unique_ptr<QPrinter> makeDialogPrinter() const;
    // Takes what was confirmed in the print dialog as the current printer and its settings.
    void acceptDialogPrinter(const QPrinter& printer);

    struct Job;

private:
    bool currentIsPdf() const;
    PageSetup pageSetup() const;
    void configure(QPrinter& printer) const;
    int resolutionOf(const QString& name) const;
    void sendToCups(Job& job);

    mutable QStringList m_names; // CUPS destinations, as last listed by printers()
    mutable QString m_current;   // name of the current printer, empty: not chosen yet
    QString m_title;
    std::map<QString, int> m_resolutionChosen;  // resolutions confirmed in the print dialog
    std::map<QString, QPageSize> m_paperChosen; // paper sizes confirmed in the print dialog
    std::unique_ptr<Job> m_job;
    int m_lastJobId = 0;
    FileChooser* m_fileChooser = nullptr;
};

// Default resolution (dots per inch across) of a CUPS queue's driver, 0 when unknown.
int cupsDefaultResolution(const QString& printerName);

// Why a CUPS queue cannot take a job now (gone, stopped, refusing jobs), as a message for
// the user; empty when it can.
QString cupsQueueProblem(const QString& printerName);

} // namespace tessaroo
