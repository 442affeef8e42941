// SPDX-License-Identifier: GPL-3.0-or-later
// Following a job in the print queue.
//
// The print system answers Print-Job as soon as it holds the job; a printer that refuses the
// job's options, or a filter that fails, cancels it a moment later, and a printer that cannot
// be reached leaves it processing with a message and no state reason for minutes. Both are
// only learnt by asking again.
#include "printing/JobFollower.h"

#include "printing/CupsLibrary.h"
#include "printing/SchedulerConnection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

namespace tessaroo {

namespace {

// A state reason without its severity: "offline-report" is "offline".
QString reasonKeyword(const QString& reason)
{
    for (const char* suffix : {"-report", "-warning", "-error"}) {
        if (reason.endsWith(QLatin1String(suffix)))
            return reason.chopped(int(strlen(suffix)));
    }
    return reason;
}

// State reasons of a queue whose printer cannot take jobs now.
bool unreachableReason(const QString& reason)
{
    static const QStringList kUnreachable = {
        QStringLiteral("offline"), QStringLiteral("connecting-to-device"),
        QStringLiteral("timed-out"), QStringLiteral("shutdown")};
    return kUnreachable.contains(reasonKeyword(reason));
}

// What CUPS's network and USB backends say while they cannot reach the printer; they set no
// state reason for it.
bool unreachableMessage(const QString& message)
{
    static const char* const kMessages[] = {
        "The printer may not exist or is unavailable at this time.",
        "The printer is unreachable at this time.",
        "The printer is not responding.",
        "Unable to locate printer",
        "Unable to connect to printer",
        "Waiting for printer to become available.",
        "The printer is not connected.",
    };
    for (const char* known : kMessages) {
        if (message.startsWith(QLatin1String(known)))
            return true;
    }
    return false;
}

QString sentence(QString text)
{
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QStringList strings(ipp_t* response, const char* name)
{
    QStringList values;
    ipp_attribute_t* attribute = cups().ippFindAttribute(response, name, IPP_TAG_ZERO);
    const int count = attribute ? cups().ippGetCount(attribute) : 0;
    for (int i = 0; i < count; ++i) {
        if (const char* value = cups().ippGetString(attribute, i, nullptr))
            values << QString::fromUtf8(value);
    }
    return values;
}

QString text(ipp_t* response, const char* name)
{
    const QStringList values = strings(response, name);
    return values.isEmpty() ? QString() : values.first();
}

int enumValue(ipp_t* response, const char* name)
{
    ipp_attribute_t* attribute = cups().ippFindAttribute(response, name, IPP_TAG_ENUM);
    return attribute ? cups().ippGetInteger(attribute, 0) : 0;
}

// Asks for the wanted attributes of the queue, or of its job when jobId is not 0; null when the
// scheduler did not answer. Freed with ippDelete.
template <size_t N>
ipp_t* ask(http_t* http, const QByteArray& queue, int jobId, const char* const (&wanted)[N])
{
    ipp_t* request =
        cups().ippNewRequest(jobId ? IPP_OP_GET_JOB_ATTRIBUTES : IPP_OP_GET_PRINTER_ATTRIBUTES);
    addPrinterUri(request, queue);
    if (jobId)
        cups().ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         int(N), nullptr, wanted);
    return cups().cupsDoRequest(http, request, "/");
}

// Asks after the job and its queue; false when the scheduler did not answer.
bool askStatus(http_t* http, const QByteArray& queue, int jobId, JobStatus& status)
{
    static const char* const jobWanted[] = {"job-state", "job-state-reasons",
                                            "job-printer-state-message", "job-state-message"};
    ipp_t* job = ask(http, queue, jobId, jobWanted);
    if (!job)
        return false;
    status.state = enumValue(job, "job-state");
    status.reasons = strings(job, "job-state-reasons");
    status.message = text(job, "job-printer-state-message");
    if (status.message.isEmpty())
        status.message = text(job, "job-state-message");
    cups().ippDelete(job);

    static const char* const printerWanted[] = {"printer-state", "printer-state-reasons",
                                                "printer-state-message"};
    ipp_t* printer = ask(http, queue, 0, printerWanted);
    if (!printer)
        return false;
    status.printerState = enumValue(printer, "printer-state");
    status.printerReasons = strings(printer, "printer-state-reasons");
    status.printerMessage = text(printer, "printer-state-message");
    cups().ippDelete(printer);
    return true;
}

} // namespace

JobVerdict judgeJob(const JobStatus& status)
{
    switch (status.state) {
    case IPP_JSTATE_COMPLETED:
        return JobVerdict::Done;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return status.reasons.contains(QStringLiteral("job-canceled-by-user"))
                   ? JobVerdict::Done
                   : JobVerdict::Refused;
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
        break;
    default:
        return JobVerdict::Following;
    }
    if (status.printerState == IPP_PSTATE_STOPPED)
        return JobVerdict::Waiting;
    if (std::any_of(status.printerReasons.begin(), status.printerReasons.end(), unreachableReason))
        return JobVerdict::Waiting;
    if (unreachableMessage(status.message) || unreachableMessage(status.printerMessage))
        return JobVerdict::Waiting;
    return JobVerdict::Following;
}

QString jobMessage(const QString& printerName, JobVerdict verdict, const JobStatus& status)
{
    if (verdict == JobVerdict::Refused) {
        QString reason = sentence(status.message);
        if (reason.isEmpty())
            reason = status.reasons.isEmpty() ? QStringLiteral("the print system cancelled it.")
                                              : sentence(status.reasons.join(QStringLiteral(", ")));
        return QStringLiteral("The job for the printer \"%1\" was not printed: %2")
            .arg(printerName, reason);
    }
    if (verdict == JobVerdict::Waiting) {
        QString reason =
            sentence(!status.message.isEmpty() ? status.message : status.printerMessage);
        if (status.printerState == IPP_PSTATE_STOPPED)
            reason = QStringLiteral("its queue is stopped. %1").arg(reason).trimmed();
        else if (reason.isEmpty())
            reason = QStringLiteral("the printer cannot be reached (%1).")
                         .arg(status.printerReasons.join(QStringLiteral(", ")));
        return QStringLiteral("The job for the printer \"%1\" is waiting: %2 It stays in the "
                              "printer's queue and prints once the printer can take it; there "
                              "is no need to print it again.")
            .arg(printerName, reason);
    }
    return {};
}

// What the worker and the object share: the worker hands its findings over only while the
// object is alive, under the lock the object's destructor takes.
struct JobFollower::Shared
{
    std::mutex lock;
    JobFollower* owner = nullptr;
    std::atomic<bool> cancel{false};
};

JobFollower::JobFollower(const QString& printerName, const QByteArray& queue, int jobId,
                         QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    std::thread([shared = m_shared, printerName, queue, jobId] {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kFollowMs);
        QString message;
        while (!shared->cancel && std::chrono::steady_clock::now() < deadline) {
            JobStatus status;
            {
                SchedulerConnection http(kPollMs * 8, &shared->cancel);
                if (!http || !askStatus(http.get(), queue, jobId, status))
                    break; // a scheduler that is gone says nothing more of the job
            }
            const JobVerdict verdict = judgeJob(status);
            if (verdict == JobVerdict::Refused || verdict == JobVerdict::Waiting)
                message = jobMessage(printerName, verdict, status);
            if (verdict != JobVerdict::Following)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        const std::lock_guard<std::mutex> guard(shared->lock);
        if (JobFollower* owner = shared->owner) {
            // Delivered on the object's thread; dropped with the object if it goes first.
            QMetaObject::invokeMethod(
                owner,
                [owner, message] {
                    if (!message.isEmpty())
                        emit owner->problem(message);
                    emit owner->finished();
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

JobFollower::~JobFollower()
{
    const std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->owner = nullptr;
    m_shared->cancel = true;
}

} // namespace tessaroo
