// SPDX-License-Identifier: GPL-3.0-or-later
// A connection to the CUPS scheduler on which every wait is bounded, and the plain requests
// made over it.
#pragma once

#include <QByteArray>
#include <atomic>
#include <memory>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

namespace tessaroo {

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

// Adds the printer-uri of a queue on the scheduler we talk to.
void addPrinterUri(ipp_t* request, const QByteArray& queue);

// True when the last request failed because the scheduler is gone, silent or failing, not
// because of what was asked.
bool schedulerFailed();

// Whether the scheduler answers one plain request within timeoutMs.
bool schedulerAnswers(int timeoutMs);

} // namespace tessaroo
