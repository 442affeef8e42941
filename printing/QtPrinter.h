// SPDX-License-Identifier: GPL-3.0-or-later
// The program's printer: the CUPS destinations followed by the built-in "Print to PDF"
// printer, each job's page written as a PDF file with Qt's help and handed to the CUPS queue
// or saved as the file the user names.
#pragma once

#include "printing/CupsQueue.h"
#include "printing/PdfFilePrinter.h"
#include "printing/Printer.h"
#include "printing/PrinterCatalog.h"

#include <QSizeF>
#include <memory>

namespace tessaroo {

class JobFollower;

// What the system print dialog opens on.
struct PrintDialogSetup
{
    bool pdfFile = false; // "Print to PDF" is the current printer
    QString queue;        // else the CUPS queue it prints to
    QSizeF paperPoints;
    int resolution = 0;
};

// What the user confirmed in the system print dialog.
struct PrintDialogChoice
{
    bool pdfFile = false; // the dialog's own PDF file output
    QString queue;        // else the queue chosen
    QSizeF paperPoints;   // the paper chosen, in points
    PrintOptions options; // the driver options the dialog hands back ("cupsPrintQuality", ...)
};

class QtPrinter : public Printer
{
    Q_OBJECT
public:
    static constexpr const char* kPdfPrinterName = PdfFilePrinter::kName;
    static constexpr int kPdfResolution = PdfFilePrinter::kResolution;
    static constexpr int kPatienceMs = PrinterCatalog::kPatienceMs;
    static constexpr int kRequestTimeoutMs = CupsQueue::kRequestTimeoutMs;
    static constexpr int kDiscoveryTimeoutMs = PrinterCatalog::kDiscoveryTimeoutMs;

    QtPrinter();
    ~QtPrinter() override;

    QStringList printers() const override { return m_catalog.printers(); }
    int printerIndex() const override { return m_catalog.printerIndex(); }
    void setPrinterIndex(int index) override { m_catalog.setPrinterIndex(index); }
    DeviceCaps deviceCaps() const override;
    void findPrinters(std::function<void()> ready) override;
    bool lookingForPrinters() const override { return !m_catalog.known(); }

    void setTitle(const QString& title) override { m_title = title; }
    QString title() const override { return m_title; }
    void beginDoc() override;
    PageCanvas& canvas() override;
    void endDoc() override;
    void abortDoc() override;
    bool printing() const override { return m_job != nullptr; }
    void setFileChooser(FileChooser* chooser) override { m_fileChooser = chooser; }
    void setLongWork(LongWork* longWork) override { m_longWork = longWork; }

    // The sheet of the current printer, exact.
    PageSetup pageSetup() const { return m_catalog.pageSetup(); }
    // The options that go with a job on the current printer: the sheet's media, what the print
    // dialog chose, an instance's saved options under them.
    PrintOptions jobOptions() const;
    // The CUPS job number of the last job sent to a CUPS printer, 0 when none was.
    int lastJobId() const { return m_lastJobId; }
    // Jobs still followed after they were sent.
    int jobsFollowed() const { return int(m_followers.size()); }

    static constexpr const char* kDialogNotAnswering =
        "The print system does not answer, so its printers cannot be shown now. Try again "
        "later.";

    // What the system print dialog opens on. Throws Error when the print system does not
    // answer: Qt's printer support, which the dialog uses, would wait for it without end.
    PrintDialogSetup dialogSetup() const;
    // Takes what was confirmed in the print dialog as the current printer and its settings.
    void takeDialogChoice(const PrintDialogChoice& choice);

    struct Job;

private:
    void follow(const QString& printerName, const QByteArray& queue, int jobId);
    void runLong(const std::function<void()>& work);

    PrinterCatalog m_catalog;
    QString m_title;
    std::unique_ptr<Job> m_job;
    int m_lastJobId = 0;
    FileChooser* m_fileChooser = nullptr;
    LongWork* m_longWork = nullptr;
    std::vector<std::unique_ptr<JobFollower>> m_followers;
};

// Why a CUPS queue cannot take a job now (gone, stopped, refusing jobs), as a message for
// the user; empty when it can.
QString cupsQueueProblem(const QString& printerName);

} // namespace tessaroo
