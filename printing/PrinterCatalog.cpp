// SPDX-License-Identifier: GPL-3.0-or-later
// The list of printers.
#include "printing/PrinterCatalog.h"

#include "formats/Error.h"
#include "printing/CupsLibrary.h"
#include "printing/PdfFilePrinter.h"

#include <QTimer>

namespace tessaroo {

namespace {
const QString kPdfName = QString::fromLatin1(PdfFilePrinter::kName);
const PrintOptions kNoOptions;
} // namespace

// The PDF printer starts as the current one, with m_currentByDefault still true, so the first list
// may replace it.
PrinterCatalog::PrinterCatalog() : m_current(kPdfName) {}

PrinterCatalog::~PrinterCatalog() = default;

QStringList PrinterCatalog::printers() const
{
    // The PDF printer always comes last: with destinations A and B, printers() gives A, B, "Print
    // to PDF", and the PDF printer's index is 2.
    QStringList all = m_names;
    all << kPdfName;
    return all;
}

int PrinterCatalog::printerIndex() const
{
    if (currentIsPdf())
        return int(m_names.size());
    // A current name missing from the list gives -1.
    return int(m_names.indexOf(m_current));
}

void PrinterCatalog::setPrinterIndex(int index)
{
    // An index equal to m_names.size() is allowed and selects the PDF printer.
    if (index < 0 || index > m_names.size())
        throw Error(QStringLiteral("Printer selected is not valid"));
    m_current = index == m_names.size() ? kPdfName : m_names.at(index);
    // A printer chosen by index is kept when later lists arrive, unless it leaves the list.
    m_currentByDefault = false;
}

bool PrinterCatalog::currentIsPdf() const
{
    return m_current == kPdfName;
}

void PrinterCatalog::takeList(const PrinterList& list)
{
    // A scheduler that stops answering later leaves the list it gave before.
    if (!list.answered && m_known)
        return;
    m_known = true;
    m_names = list.names;
    // find passes the names already described as known, so the new list leaves them out; their
    // earlier entries are carried over while still listed, and emplace never overwrites an entry
    // read this time.
    std::map<QString, DestinationInfo> destinations = list.destinations;
    for (auto& [name, info] : m_destinations) {
        if (m_names.contains(name))
            destinations.emplace(name, info);
    }
    m_destinations = std::move(destinations);
    const bool gone = !m_names.contains(m_current) && !currentIsPdf();
    if (m_currentByDefault || gone) {
        // Default rule: the list's default, else the PDF printer when there are no destinations,
        // else the first one; {A, B} with no default gives A.
        m_current = !list.defaultName.isEmpty() ? list.defaultName
                    : m_names.isEmpty()         ? kPdfName
                                                : m_names.first();
        m_currentByDefault = true;
    }
}

void PrinterCatalog::find(std::function<void()> ready)
{
    // Each call replaces the callback, so only the latest ready runs.
    m_ready = std::move(ready);
    if (!m_discovery) {
        m_discovery = std::make_unique<PrinterDiscovery>(kDiscoveryTimeoutMs);
        QObject::connect(m_discovery.get(), &PrinterDiscovery::finished, m_discovery.get(),
                         [this](const PrinterList& list) { listAnswered(list); });
    }
    QStringList known;
    for (const auto& entry : m_destinations)
        known << entry.first;
    // start does nothing while a read is running; this call's ready still gets that read's answer.
    m_discovery->start(known);
    if (!m_known) {
        // A scheduler that keeps silent must not keep the built-in printer from the user.
        QTimer::singleShot(kPatienceMs, m_discovery.get(), [this] {
            if (!m_known)
                listAnswered(PrinterList());
        });
    }
}

void PrinterCatalog::listAnswered(const PrinterList& list)
{
    // A stale unanswered list is dropped here too, so ready does not run for it.
    if (!list.answered && m_known)
        return;
    takeList(list);
    // A copy is called, so the callable stays alive even if ready calls find and replaces m_ready.
    if (const auto ready = m_ready)
        ready();
}

const DestinationInfo* PrinterCatalog::destination(const QString& name) const
{
    const auto it = m_destinations.find(name);
    // The pointer stays valid only until the next list replaces m_destinations.
    return it == m_destinations.end() ? nullptr : &it->second;
}

void PrinterCatalog::choose(const QString& name, PrintOptions options)
{
    m_current = name;
    m_currentByDefault = false;
    // No options are stored for the PDF printer.
    if (name != kPdfName)
        m_chosen[name] = std::move(options);
}

const PrintOptions& PrinterCatalog::chosenOptions(const QString& name) const
{
    const auto it = m_chosen.find(name);
    return it == m_chosen.end() ? kNoOptions : it->second;
}

PageSetup PrinterCatalog::pageSetup() const
{
    // The PDF printer's sheet is always at kResolution, 600 dots per inch.
    if (currentIsPdf())
        return pdfFileSheet(PdfFilePrinter::kResolution);
    const DestinationInfo* info = destination(m_current);
    if (!info)
        throw Error(QStringLiteral("The printer \"%1\" is not available.").arg(m_current));
    const PrintOptions& chosen = chosenOptions(m_current);
    // A queue without a driver prints on the paper chosen for it, by its standard name.
    const QByteArray* media = info->hasDriver ? nullptr : findOption(chosen, "media");
    if (media && cups().available()) {
        // PWG sizes are in hundredths of a millimetre; 72/2540 turns them into points, so a width
        // of 21000 gives about 595.3.
        if (const pwg_media_t* size = cups().pwgMediaForPWG(media->constData()))
            return wholeSheet(QSizeF(size->width, size->length) * (72.0 / 2540), *media,
                              DriverDescription::kFallbackResolution);
    }
    // Otherwise the driver description decides the sheet from the options chosen for it.
    return info->driver.pageSetup(chosen);
}

} // namespace tessaroo
