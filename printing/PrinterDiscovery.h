// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the CUPS destinations and their sheets with bounded waits, on a worker thread.
#pragma once

#include <QObject>
#include <QPageLayout>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

typedef struct _http_s http_t;
typedef struct ppd_file_s ppd_file_t;

namespace tessaroo {

// The sheet of a printer: its page layout, whose margins are the printer's own minimum so
// that device (0, 0) is the corner of the printable area, and its resolution.
struct PageSetup
{
    QPageLayout layout;
    int resolution = 0;

    // The sheet in device pixels and the printable area on it. A layout in millimetres is
    // converted exactly; Qt's own conversion first rounds the sheet to whole points.
    QRect printablePixels() const;
    QSizeF sheetPoints() const;
};

// What the scheduler said about its printers.
struct PrinterList
{
    bool answered = false; // false: the scheduler could not be reached or did not answer in time
    QStringList names;     // "Queue", or "Queue/instance" for an instance of the user's options
    QString defaultName;
    // The default sheet of each destination whose driver description could be read, with the
    // destination's own options applied.
    std::map<QString, PageSetup> sheets;
    // The saved options of each instance, which go with its jobs.
    std::map<QString, std::vector<std::pair<QByteArray, QByteArray>>> instanceOptions;
};

// A connection to the scheduler on which no wait lasts longer than timeoutMs: a scheduler
// that accepts and then stays silent ends the request with an error instead of holding the
// caller. With a cancel flag, a request as a whole lasts at most timeoutMs from the last
// restartClock, and a set flag ends it within a tenth of a second.
class SchedulerConnection
{
public:
    explicit SchedulerConnection(int timeoutMs, const std::atomic<bool>* cancel = nullptr);
    ~SchedulerConnection();
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;

    // Null when the scheduler could not be reached in time.
    http_t* get() const { return m_http; }
    explicit operator bool() const { return m_http != nullptr; }
    // Gives the next request the whole timeout again.
    void restartClock();

    struct Waits;

private:
    std::unique_ptr<Waits> m_waits;
    http_t* m_http = nullptr;
};

// A queue's driver description with its defaults marked, fetched over http; null when the
// queue has none or the scheduler does not hand it over. Closed with ppdClose.
ppd_file_t* readDriverDescription(http_t* http, const char* queue);

// The resolution across, in dots per inch, that a driver description has marked; 0 when it
// names none.
int markedResolution(ppd_file_t* ppd);

// Reads the destinations, and the sheets of those not named in known, over a connection of
// its own. Safe on any thread; every request is bounded by timeoutMs.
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
