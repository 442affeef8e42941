// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the CUPS destinations and their sheets with bounded waits.
//
// libcups keeps its state per thread and takes the connection it talks over from the caller,
// so a worker thread with a connection of its own may ask the scheduler while the windows go
// on; Qt's printer support offers no such promise and is not used here.
#include "printing/PrinterDiscovery.h"

#include "printing/CupsLibrary.h"
#include "printing/SchedulerConnection.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tessaroo {

namespace {

// Options of a destination that describe the printer, not the job.
bool isPrinterAttribute(const char* name)
{
    return !strncmp(name, "printer-", 8) || !strncmp(name, "marker-", 7) ||
           !strcmp(name, "device-uri");
}

// A queue without a driver description: the sheet its "media" option names, else the
// locale's.
DriverDescription plainDriver(const cups_dest_t& dest)
{
    PageSetup sheet = localeDefaultSheet(DriverDescription::kFallbackResolution);
    if (const char* name = cups().cupsGetOption("media", dest.num_options, dest.options)) {
        const pwg_media_t* media = cups().pwgMediaForPWG(name);
        if (!media)
            media = cups().pwgMediaForPPD(name);
        if (media && media->width > 0 && media->length > 0)
            sheet = wholeSheet(QSizeF(media->width, media->length) * (72.0 / 2540), media->pwg,
                               sheet.resolution);
    }
    DriverDescription driver;
    driver.papers.push_back({"Default", sheet.media, sheet.sheetPoints, sheet.printablePoints});
    driver.defaultPaper = "Default";
    return driver;
}

DestinationInfo describeDestination(http_t* http, const cups_dest_t& dest)
{
    DestinationInfo info;
    if (ppd_file_t* ppd = readDriverDescription(http, dest.name)) {
        cups().cupsMarkOptions(ppd, dest.num_options, dest.options);
        info.driver = describeDriver(ppd);
        info.hasDriver = true;
        cups().ppdClose(ppd);
    } else {
        info.driver = plainDriver(dest);
    }
    if (dest.instance) {
        for (int j = 0; j < dest.num_options; ++j) {
            const cups_option_t& option = dest.options[j];
            if (!isPrinterAttribute(option.name))
                info.instanceOptions.emplace_back(option.name, option.value);
        }
    }
    return info;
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
    if (count == 0 && schedulerFailed()) {
        cups().cupsFreeDests(count, dests);
        return list;
    }
    list.answered = true;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
        if (dests[i].is_default)
            list.defaultName = name;
        list.names << name;
        if (known.contains(name) || (cancel && cancel->load()))
            continue;
        http.restartClock();
        list.destinations.emplace(name, describeDestination(http.get(), dests[i]));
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
