// SPDX-License-Identifier: GPL-3.0-or-later
// A bounded connection to the CUPS scheduler.
#include "printing/SchedulerConnection.h"

#include "printing/CupsLibrary.h"

#include <chrono>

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

} // namespace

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

void addPrinterUri(ipp_t* request, const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                            cups().ippPort(), "/printers/%s", queue.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
}

bool schedulerFailed()
{
    return cups().cupsLastError() >= IPP_STATUS_ERROR_INTERNAL;
}

bool schedulerAnswers(int timeoutMs)
{
    if (!cups().available())
        return false;
    SchedulerConnection http(timeoutMs);
    if (!http)
        return false;
    // Any answer will do, also "no default printer".
    ipp_t* response =
        cups().cupsDoRequest(http.get(), cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (!response)
        return false;
    cups().ippDelete(response);
    return true;
}

} // namespace tessaroo
