// SPDX-License-Identifier: GPL-3.0-or-later
// The list of printers: the CUPS destinations as last read, followed by the built-in "Print to
// PDF" printer, the current printer, and what the print dialog chose for each. Reading the
// list again never waits for the print system.
#pragma once

#include "printing/PageSetup.h"
#include "printing/PrinterDiscovery.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace tessaroo {

class PrinterCatalog
{
public:
    // How long the windows wait for the scheduler's printer list before going on without
    // its printers; a later answer still fills the list in.
    static constexpr int kPatienceMs = 3000;
    // The most a background read of the printers may take.
    static constexpr int kDiscoveryTimeoutMs = 30000;

    PrinterCatalog();
    ~PrinterCatalog();
    PrinterCatalog(const PrinterCatalog&) = delete;
    PrinterCatalog& operator=(const PrinterCatalog&) = delete;

    // The destinations, then "Print to PDF". Before a first list is known, "Print to PDF" alone.
    QStringList printers() const;
    int printerIndex() const;
    // Throws Error for an index outside printers().
    void setPrinterIndex(int index);
    // The current printer's name, "Print to PDF" until another is known or chosen.
    const QString& current() const { return m_current; }
    bool currentIsPdf() const;

    // Reads the list again on a worker thread, as Printer::findPrinters does.
    void find(std::function<void()> ready);
    // True once a list was read or the scheduler was given up on.
    bool known() const { return m_known; }

    // What the list says of a destination; null for "Print to PDF" and names not listed.
    const DestinationInfo* destination(const QString& name) const;

    // Makes a printer the current one as the print dialog chose it, with the driver options
    // chosen there (paper and resolution), which replace those chosen before.
    void choose(const QString& name, PrintOptions options);
    // The driver options chosen in the print dialog for a destination.
    const PrintOptions& chosenOptions(const QString& name) const;

    // The sheet of the current printer with what was chosen for it.
    PageSetup pageSetup() const;

private:
    void takeList(const PrinterList& list);
    void listAnswered(const PrinterList& list);

    QStringList m_names; // CUPS destinations, as last listed
    QString m_current;
    // The current printer was taken by the default rule, not chosen: a new list may change it.
    bool m_currentByDefault = true;
    bool m_known = false;
    std::map<QString, DestinationInfo> m_destinations;
    std::map<QString, PrintOptions> m_chosen;
    std::unique_ptr<PrinterDiscovery> m_discovery;
    std::function<void()> m_ready;
};

} // namespace tessaroo
