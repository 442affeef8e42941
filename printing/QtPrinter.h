// SPDX-License-Identifier: GPL-3.0-or-later
// The real printer object: the CUPS destinations followed by the built-in "Print to PDF"
// printer, which writes the job to a PDF file the user names.
#pragma once

#include "printing/Printer.h"
#include "printing/PrinterDiscovery.h"

#include <QPageLayout>
#include <QPrinter>
#include <map>
#include <memory>

namespace tessaroo {

// The device capabilities of a sheet.
DeviceCaps deviceCapsOf(const PageSetup& setup);

class QtPrinter : public Printer
{
public:
    static constexpr const char* kPdfPrinterName = "Print to PDF";
    static constexpr int kPdfResolution = 600;
    // How long the windows wait for the scheduler's printer list before going on without
    // its printers; a later answer still fills the list in.
    static constexpr int kPatienceMs = 3000;
    // The most one request made while the user waits (a job, a queue's state) may stay
    // unanswered.
    static constexpr int kRequestTimeoutMs = 5000;
    // The most a background read of the printers may take.
    static constexpr int kDiscoveryTimeoutMs = 30000;

    QtPrinter();
    ~QtPrinter() override;

    QStringList printers() const override;
    int printerIndex() const override;
    void setPrinterIndex(int index) override;
    DeviceCaps deviceCaps() const override;
    void findPrinters(std::function<void()> ready) override;
    bool lookingForPrinters() const override { return !m_listKnown; }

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

    static constexpr const char* kDialogNotAnswering =
        "The print system does not answer, so its printers cannot be shown now. Try again "
        "later.";

    // A QPrinter set up for the current printer, for the system print dialog. Throws Error
    // when the print system does not answer.
    std::unique_ptr<QPrinter> makeDialogPrinter() const;
    // Takes what was confirmed in the print dialog as the current printer and its settings.
    void acceptDialogPrinter(const QPrinter& printer);

    struct Job;

private:
    bool currentIsPdf() const;
    void ensureList() const;
    void takeList(const PrinterList& list);
    void listAnswered(const PrinterList& list);
    PageSetup pageSetup() const;
    void configure(QPrinter& printer) const;
    int resolutionOf(const QString& name) const;
    void sendToCups(Job& job);

    QStringList m_names; // CUPS destinations, as last listed
    QString m_current;   // name of the current printer, empty: not chosen yet
    // The current printer was taken by the default rule, not chosen: a new list may change it.
    bool m_currentByDefault = true;
    bool m_listKnown = false;              // a list was read, or the scheduler was given up on
    std::map<QString, PageSetup> m_sheets; // default sheets of the destinations listed
    decltype(PrinterList::instanceOptions) m_instanceOptions;
    std::unique_ptr<PrinterDiscovery> m_discovery;
    std::function<void()> m_listReady;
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
