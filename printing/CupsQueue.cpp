// SPDX-License-Identifier: GPL-3.0-or-later
// Jobs handed to a CUPS queue.
//
// CUPS jobs are spooled to a temporary file and handed to the scheduler ourselves, in one
// Print-Job request, so that a refusal reaches the user instead of being lost.
#include "printing/CupsQueue.h"

#include "formats/Error.h"
#include "printing/CupsLibrary.h"
#include "printing/JobPage.h"
#include "printing/PdfFilePrinter.h"
#include "printing/SchedulerConnection.h"

#include <QDir>
#include <QTemporaryFile>
#include <fcntl.h>
#include <unistd.h>

namespace tessaroo {

CupsQueue::CupsQueue(QString name) : m_name(std::move(name)) {}

// "Office/duplex" gives "Office". A name without a slash is the queue itself, encoded in the local
// 8-bit encoding.
QByteArray CupsQueue::queue() const
{
    const qsizetype slash = m_name.indexOf(QLatin1Char('/'));
    return (slash < 0 ? m_name : m_name.left(slash)).toLocal8Bit();
}

// Tells a print-system library that could not be loaded apart from a scheduler that is silent.
// Both messages point the user to the PDF printer.
QString CupsQueue::notAnswering(const QString& printerName)
{
    if (!cups().available())
        return QStringLiteral("The print system library could not be loaded (%1), so the printer "
                              "\"%2\" cannot be used. Choose \"%3\".")
            .arg(cups().problem(), printerName, QString::fromLatin1(PdfFilePrinter::kName));
    return QStringLiteral("The print system does not answer, so the printer \"%1\" cannot be "
                          "reached now. Try again later or choose \"%2\".")
        .arg(printerName, QString::fromLatin1(PdfFilePrinter::kName));
}

QString CupsQueue::notAvailable(const QString& printerName)
{
    return QStringLiteral("The printer \"%1\" is not available.").arg(printerName);
}

// Asks only for the state and whether jobs are accepted, over a connection bounded by the request
// timeout. With no response at all, schedulerFailed decides between "not answering" and "does not
// exist".
QString CupsQueue::problem() const
{
    SchedulerConnection http(kRequestTimeoutMs);
    if (!http)
        return notAnswering(m_name);
    ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    addPrinterUri(request, queue());
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                         nullptr, wanted);
    ipp_t* response = cups().cupsDoRequest(http.get(), request, "/");
    if (!response)
        return schedulerFailed() ? notAnswering(m_name) : notAvailable(m_name);
    // Status codes up to IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones. An error such as
    // an unknown printer lies above them and reports the queue as not available.
    const bool found = cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    ipp_attribute_t* state = cups().ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting =
        cups().ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    const bool stopped = state && cups().ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    const bool refusing = accepting && !cups().ippGetBoolean(accepting, 0);
    // Both flags are read before the response is deleted, because the attributes live inside it.
    // The checks then run in a fixed order: a missing queue first, then a stopped one, then one
    // refusing jobs.
    cups().ippDelete(response);
    if (!found)
        return notAvailable(m_name);
    if (stopped)
        return QStringLiteral("The printer \"%1\" is stopped. Start it again or choose another "
                              "printer.")
            .arg(m_name);
    if (refusing)
        return QStringLiteral("The printer \"%1\" does not accept jobs.").arg(m_name);
    return {};
}

CupsQueue::Spool CupsQueue::openSpool() const
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    // The nameless file is only useful when /proc/self/fd can be searched, since the scheduler's
    // client opens the file by that path. The client runs inside this process, so /proc/self names
    // the same descriptor.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            auto file = std::make_unique<QFile>();
            // When QFile does not take the descriptor, it is closed here so that it does not leak
            // before the fallback.
            if (file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
                return {std::move(file), QStringLiteral("/proc/self/fd/%1").arg(fd)};
            ::close(fd);
        }
    }
    // The fallback has a real name in the temporary folder. It is removed when the QTemporaryFile
    // is destroyed, which happens when the Spool goes away.
    auto file =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tessaroo-XXXXXX.pdf"));
    if (!file->open())
        throw Error(QStringLiteral("Cannot create a temporary file for the printer \"%1\". %2")
                        .arg(m_name, file->errorString()));
    QString path = file->fileName();
    return {std::move(file), path};
}

int CupsQueue::print(Spool& spool, const JobPage& page, const PageSetup& setup,
                     const QString& title, const PrintOptions& options) const
{
    // Flushing is needed because the scheduler's client reads the file through its path, not
    // through this QFile's buffer.
    if (!page.write(*spool.file, setup, title) || !spool.file->flush())
        throw Error(QStringLiteral("Cannot write the job for the printer \"%1\". %2")
                        .arg(m_name, spool.file->errorString()));
    SchedulerConnection http(kRequestTimeoutMs);
    if (!http)
        throw Error(notAnswering(m_name));
    cups_option_t* encoded = nullptr;
    int count = 0;
    // Only the first value for each keyword is added: with "sides" given as two-sided and then
    // one-sided, the job is two-sided.
    for (const auto& [option, value] : options) {
        if (!cups().cupsGetOption(option.constData(), count, encoded))
            count = cups().cupsAddOption(option.constData(), value.constData(), count, &encoded);
    }
    // One Print-Job request carries the job and its document: a scheduler that falls silent
    // half-way gets an unfinished request, which it drops, never a job without its pages.
    ipp_t* request = cups().ippNewRequest(IPP_OP_PRINT_JOB);
    addPrinterUri(request, queue());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                        cups().cupsUser());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                        title.toUtf8().constData());
    // The same options are encoded into both the operation and the job groups. Each call is meant
    // to place an option only in the group where it belongs.
    cups().cupsEncodeOptions2(request, count, encoded, IPP_TAG_OPERATION);
    cups().cupsEncodeOptions2(request, count, encoded, IPP_TAG_JOB);
    cups().cupsFreeOptions(count, encoded);
    const QByteArray resource = "/printers/" + queue();
    ipp_t* response = cups().cupsDoFileRequest(http.get(), request, resource.constData(),
                                               QFile::encodeName(spool.path).constData());
    ipp_attribute_t* idAttribute =
        response ? cups().ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int id = idAttribute ? cups().ippGetInteger(idAttribute, 0) : 0;
    cups().ippDelete(response);
    // No job number and no response after a silent scheduler leaves it unknown whether the job
    // exists, so the user is told to check the queue rather than that printing failed.
    if (id <= 0 && !response && schedulerFailed())
        throw Error(QStringLiteral("The print system did not answer in time: the job for the "
                                   "printer \"%1\" was not confirmed. Look at the printer's "
                                   "queue before printing again.")
                        .arg(m_name));
    // Any other missing job number, or an error status that came with one, is reported with
    // libcups' own message.
    if (id <= 0 || cups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw Error(QStringLiteral("The job could not be sent to the printer \"%1\": %2")
                        .arg(m_name, QString::fromLocal8Bit(cups().cupsLastErrorString())));
    return id;
}

} // namespace tessaroo
