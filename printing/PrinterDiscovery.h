// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the CUPS destinations and their drivers with bounded waits, on a worker thread.
#pragma once

#include "printing/DriverDescription.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

typedef struct _http_s http_t;
typedef struct ppd_file_s ppd_file_t;

namespace tessaroo {

// What the print system said about one destination.
struct DestinationInfo
{
    // Its sheets and resolutions, with the destination's own options applied. A queue without
    // a driver description (a raw queue) gets one sheet without margins, at the fallback
    // resolution: the one its own options name, or the locale's default.
    DriverDescription driver;
    bool hasDriver = false;
    // The saved options of an instance, which go with its jobs.
    PrintOptions instanceOptions;
};

// What the scheduler said about its printers.
struct PrinterList
{
    bool answered = false; // false: the scheduler could not be reached or did not answer in time
    QStringList names;     // "Queue", or "Queue/instance" for an instance of the user's options
    QString defaultName;
    // Each destination read this time (those named as known to the reader are left out).
    std::map<QString, DestinationInfo> destinations;
};

// A queue's driver description with its defaults marked, fetched over http; null when the
// queue has none or the scheduler does not hand it over. Closed with ppdClose.
ppd_file_t* readDriverDescription(http_t* http, const char* queue);

// Reads the destinations, and the descriptions of those not named in known, over a
// connection of its own. Safe on any thread; every request is bounded by timeoutMs.
PrinterList readPrinters(int timeoutMs, const QStringList& known = {},
                         const std::atomic<bool>* cancel = nullptr);

// Runs readPrinters on a worker thread; finished is emitted on the object's own thread.
class PrinterDiscovery : public QObject
{
    Q_OBJECT
public:
    explicit PrinterDiscovery(int timeoutMs, QObject* parent = nullptr);
    // Cancels a running read without waiting for it: libcups may still be inside a wait of its
    // own, and the program's end must not wait for a silent scheduler.
    ~PrinterDiscovery() override;

    // Starts a read unless one runs already.
    void start(const QStringList& known = {});
    bool running() const { return m_running; }

    struct Shared;

signals:
    void finished(const tessaroo::PrinterList& list);

private:
    void done(const PrinterList& list);

    int m_timeoutMs;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
};

} // namespace tessaroo
