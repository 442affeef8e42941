// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the CUPS destinations and their sheets with bounded waits.
//
// libcups keeps its state per thread and takes the connection it talks over from the caller,
// so a worker thread with a connection of its own may ask the scheduler while the windows go
// on; Qt's printer support offers no such promise and is not used here.
#include "printing/PrinterDiscovery.h"

#include "printing/CupsLibrary.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSize>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace tessaroo {

using Clock = std::chrono::steady_clock;

struct SchedulerConnection::Waits
{
    int timeoutMs = 0;
    const std::atomic<bool>* cancel = nullptr;
    Clock::time_point deadline;
    int cancelInt = 0; // what httpConnect2 watches
};

namespace {

constexpr double kSliceSeconds = 0.1;

// Options of a destination that describe the printer, not the job.
bool isPrinterAttribute(const char* name)
{
    return !strncmp(name, "printer-", 8) || !strncmp(name, "marker-", 7) ||
           !strcmp(name, "device-uri");
}

// Called by libcups whenever one wait slice passed without an answer: 1 waits on, 0 gives up.
// Without a cancel flag a slice is the whole timeout, so a request that goes on sending or
// receiving is never cut short, only one that falls silent.
int keepWaiting(http_t*, void* data)
{
    const auto* waits = static_cast<const SchedulerConnection::Waits*>(data);
    if (!waits->cancel || waits->cancel->load())
        return 0;
    return Clock::now() < waits->deadline ? 1 : 0;
}

// The page size as Qt's printer support names a driver's size: the standard size of that
// many points where there is one, else a custom size of the driver's name.
QPageSize pageSizeOf(const ppd_size_t& size)
{
    const QSize points(qRound(size.width), qRound(size.length));
    const QPageSize::PageSizeId id = QPageSize::id(points, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom)
        return QPageSize(id);
    return QPageSize(QSizeF(size.width, size.length), QPageSize::Point,
                     QString::fromUtf8(size.name), QPageSize::ExactMatch);
}

// The default sheet of a destination, with its own options (an instance's among them)
// applied to the driver's defaults; empty when the queue has no driver description.
std::optional<PageSetup> readSheet(http_t* http, const cups_dest_t& dest)
{
    ppd_file_t* ppd = readDriverDescription(http, dest.name);
    if (!ppd)
        return std::nullopt;
    cups().cupsMarkOptions(ppd, dest.num_options, dest.options);
    std::optional<PageSetup> setup;
    if (const ppd_size_t* size = cups().ppdPageSize(ppd, nullptr)) {
        const int dpi = markedResolution(ppd);
        // The driver's imageable area is the printer's minimum margin on each side.
        const QMarginsF margins(size->left, size->length - size->top, size->width - size->right,
                                size->bottom);
        setup = PageSetup{QPageLayout(pageSizeOf(*size), QPageLayout::Portrait, margins,
                                      QPageLayout::Point, margins),
                          dpi > 0 ? dpi : 300};
    }
    cups().ppdClose(ppd);
    return setup;
}

} // namespace

ppd_file_t* readDriverDescription(http_t* http, const char* queue)
{
    char path[1024] = "";
    time_t modified = 0;
    if (cups().cupsGetPPD3(http, queue, &modified, path, sizeof path) != HTTP_STATUS_OK)
        return nullptr;
    ppd_file_t* ppd = cups().ppdOpenFile(path);
    unlink(path);
    if (ppd)
        cups().ppdMarkDefaults(ppd);
    return ppd;
}

int markedResolution(ppd_file_t* ppd)
{
    const ppd_choice_t* choice = cups().ppdFindMarkedChoice(ppd, "Resolution");
    if (!choice)
        choice = cups().ppdFindMarkedChoice(ppd, "JCLResolution");
    // "300dpi" or "300x600dpi": the first is across.
    return choice ? std::atoi(choice->choice) : 0;
}

SchedulerConnection::SchedulerConnection(int timeoutMs, const std::atomic<bool>* cancel)
    : m_waits(std::make_unique<Waits>())
{
    m_waits->timeoutMs = timeoutMs;
    m_waits->cancel = cancel;
    m_waits->cancelInt = cancel && cancel->load() ? 1 : 0;
    if (!cups().available())
        return;
    m_http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                 cups().cupsEncryption(), 1, timeoutMs, &m_waits->cancelInt);
    if (!m_http)
        return;
    restartClock();
    cups().httpSetTimeout(m_http, cancel ? kSliceSeconds : timeoutMs / 1000.0, keepWaiting,
                          m_waits.get());
}

SchedulerConnection::~SchedulerConnection()
{
    if (m_http)
        cups().httpClose(m_http);
}

void SchedulerConnection::restartClock()
{
    m_waits->deadline = Clock::now() + std::chrono::milliseconds(m_waits->timeoutMs);
}

PrinterList readPrinters(int timeoutMs, const QStringList& known, const std::atomic<bool>* cancel)
{
    PrinterList list;
    // Without libcups there is no print system to wait for: no printers, and that is final.
    if (!cups().available()) {
        list.answered = true;
        return list;
    }
    SchedulerConnection http(timeoutMs, cancel);
    if (!http)
        return list;
    cups_dest_t* dests = nullptr;
    const int count = cups().cupsGetDests2(http.get(), &dests);
    // No printers at all comes back as "not found"; a scheduler that is gone, silent or
    // failing comes back as a server error.
    if (count == 0 && cups().cupsLastError() >= IPP_STATUS_ERROR_INTERNAL) {
        cups().cupsFreeDests(count, dests);
        return list;
    }
    list.answered = true;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance) {
            name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
            auto& options = list.instanceOptions[name];
            for (int j = 0; j < dests[i].num_options; ++j) {
                const cups_option_t& option = dests[i].options[j];
                if (!isPrinterAttribute(option.name))
                    options.emplace_back(option.name, option.value);
            }
        }
        if (dests[i].is_default)
            list.defaultName = name;
        list.names << name;
        if (known.contains(name) || (cancel && cancel->load()))
            continue;
        http.restartClock();
        if (auto sheet = readSheet(http.get(), dests[i]))
            list.sheets.emplace(name, *sheet);
    }
    cups().cupsFreeDests(count, dests);
    // The list marks the user's own default only; the scheduler's is asked for apart.
    if (list.defaultName.isEmpty() && !list.names.isEmpty()) {
        http.restartClock();
        if (const char* name = cups().cupsGetDefault2(http.get());
            name && list.names.contains(QString::fromLocal8Bit(name)))
            list.defaultName = QString::fromLocal8Bit(name);
    }
    return list;
}
#pragma GCC diagnostic pop

// What the worker and the object share: the worker hands its answer over only while the
// object is alive, under the lock the object's destructor takes.
struct PrinterDiscovery::Shared
{
    std::mutex lock;
    PrinterDiscovery* owner = nullptr;
    std::atomic<bool> cancel{false};
};

PrinterDiscovery::PrinterDiscovery(int timeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(timeoutMs), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

PrinterDiscovery::~PrinterDiscovery()
{
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->owner = nullptr;
    m_shared->cancel = true;
}

void PrinterDiscovery::start(const QStringList& known)
{
    if (m_running)
        return;
    m_running = true;
    std::thread([shared = m_shared, known, timeoutMs = m_timeoutMs] {
        PrinterList list = readPrinters(timeoutMs, known, &shared->cancel);
        const std::lock_guard<std::mutex> guard(shared->lock);
        if (PrinterDiscovery* owner = shared->owner) {
            // Delivered on the object's thread; dropped with the object if it goes first.
            QMetaObject::invokeMethod(
                owner, [owner, list] { owner->done(list); }, Qt::QueuedConnection);
        }
    }).detach();
}

void PrinterDiscovery::done(const PrinterList& list)
{
    m_running = false;
    emit finished(list);
}

} // namespace tessaroo
